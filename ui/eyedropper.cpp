// eyedropper.cpp — a polygon's texture made the current one.
#include "ui/eyedropper.h"

#include "document/map_document.h"
#include "textures/texture_browser_logic.h"
#include "textures/texture_library.h"
#include "ui/editing_state.h"
#include "ui/view_host.h"

bool TakeTextureOf(int32_t kind, int32_t index) {
    const MapPolygon* p = nullptr;
    if (kind == SELECT_FLOOR && index >= 0 && index < doc.numFloors && index < MAX_FLOORS)
        p = &doc.floors[index];
    if (kind == SELECT_WALL && index >= 0 && index < doc.numWalls && index < MAX_WALLS)
        p = &ActiveWalls()[index];
    if (!p || p->textureState != TEXTURE_STATE_TEXTURED || p->TexId < 0 || p->TexId >= TextureCount)
        return false;
    CurrentTexture = p->TexId;
    // The thumbnail at the top of the browser, as far as the scroll range reaches.
    LayoutBrowser();
    const int pos = Textures[CurrentTexture].BrowserY / BROWSER_SCROLL_UNITS;
    BrowserScrollPos = BrowserScrollStep(pos, SCROLL_OTHER, pos);
    BrowserScrollOffset = BrowserScrollOffsetAt(BrowserScrollPos);
    SetStatusText(TextureStatusText(CurrentTexture).c_str());
    UpdateViews(VIEW_BROWSER, VIEWS_LATER);
    return true;
}
