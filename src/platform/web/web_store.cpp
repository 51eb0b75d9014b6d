/*
 * Hands each path to the page's storage functions; EM_ASYNC_JS suspends the C++ caller until the
 * awaited promise settles, so the store's methods return only after the page has answered.
 */
#include "platform/web/web_store.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

// The page side is in web/glue.js (Module.nlStore*).
EM_ASYNC_JS(void, nl_js_store_read, (const char* path),
            { await Module.nlStoreRead(UTF8ToString(path)); });
EM_ASYNC_JS(void, nl_js_store_write, (const char* path),
            { await Module.nlStoreWrite(UTF8ToString(path)); });

namespace web {

void WebStore::BeforeRead(const std::string& path) { nl_js_store_read(path.c_str()); }

void WebStore::AfterWrite(const std::string& path) { nl_js_store_write(path.c_str()); }

}  // namespace web
