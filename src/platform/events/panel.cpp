/*
 * Keeps one non-owning pointer to the current panel, null-checked before PanelShown asks it.
 */
#include "platform/events/panel.h"

namespace events {

namespace {
Panel* panel = nullptr;
}

void SetPanel(Panel* p) { panel = p; }
Panel* GetPanel() { return panel; }
bool PanelShown() { return panel != nullptr && panel->Shown(); }

}  // namespace events
