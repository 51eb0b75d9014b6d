# Embeds the bitmap and stroked fonts into the binary (filled in by the font layer).
set(NL_FONT_SOURCES "")
set(NL_FONT_INCLUDE_DIR ${CMAKE_BINARY_DIR}/generated)
