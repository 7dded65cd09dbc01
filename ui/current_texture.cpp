// current_texture.cpp — the current texture changed, with its follow-up.
#include "ui/current_texture.h"

#include "textures/texture_browser_logic.h"
#include "textures/texture_library.h"
#include "ui/editing_state.h"
#include "ui/view_host.h"

void SetCurrentTexture(int slot, bool scrollTo) {
    // The slot must be below both TextureCount and the array bound; for example, slot 5 with
    // TextureCount 3 becomes -1 and nothing scrolls.
    const bool inLibrary = slot >= 0 && slot < TextureCount && slot < MAX_TEXTURES;
    CurrentTexture = inLibrary ? slot : -1;
    if (scrollTo && inLibrary) {
        // The browser is laid out first so that BrowserY is read after layout. The position goes
        // through BrowserScrollStep, and the offset is recomputed from the result.
        LayoutBrowser();
        const int pos = Textures[slot].BrowserY / BROWSER_SCROLL_UNITS;
        BrowserScrollPos = BrowserScrollStep(pos, SCROLL_OTHER, pos);
        BrowserScrollOffset = BrowserScrollOffsetAt(BrowserScrollPos);
    }
    // The status text is built from CurrentTexture, so it also runs for -1.
    SetStatusText(TextureStatusText(CurrentTexture).c_str());
    UpdateViews(VIEW_BROWSER, VIEWS_LATER);
}
