// controls.cpp — the table of the editor's mouse actions and the keys that are no command.
#include "base/controls.h"

namespace {
// These four strings equal PlaceTitle's titles, so ControlsLines lists these rows under the same
// heading as the commands of that place. A change to either spelling would split them into
// separate groups.
constexpr const char* ANYWHERE = "Anywhere in the editor";
constexpr const char* TOP = "Top view";
constexpr const char* PREVIEW = "Preview";
constexpr const char* BROWSER = "Texture browser";
// No CommandPlace has this title or the next, so ControlsLines appends their groups after the four
// command places, Toolbox first because its rows come first in the table.
constexpr const char* TOOLBOX = "Toolbox";
constexpr const char* LEVEL_CHECK = "Level Check window";
} // namespace

// The rows are string literals with static storage, so the pointers stay valid for the whole
// program. Within a place, ControlsLines keeps the order written here, and the first row of a new
// place decides where that place's group goes. Rows of a place need not be adjacent, since each
// place scans the whole table. A place string that matches none of the constants above starts a
// group of its own.
const ControlRow CONTROLS[] = {
    {ANYWHERE, "Alt + underlined letter", "opens that menu"},

    {TOP, "Left drag (or click)",
     "adds a 600 x 600 tile at the editing height in every grid cell of the rectangle; the walls are "
     "regenerated"},
    {TOP, "Shift + left drag",
     "selects every floor tile, then every wall, lying wholly inside the rectangle"},
    {TOP, "Left click after Add Entity", "places the new entity there through the Entity Properties dialog"},
    {TOP, "Right drag", "pans the view"},
    {TOP, "Ctrl + right drag", "zooms (down magnifies, up shows more)"},
    {TOP, "Mouse wheel", "zooms about the pointer (forward magnifies)"},
    {TOP, "Moving the pointer", "shows its world position on the status line and in the pointer field"},
    {TOP, "Alt + left click",
     "eyedropper: the floor tile's texture becomes the browser's current texture (the map does not change)"},
    {TOP, "With Select Tool on: left click",
     "selects the floor tile under the pointer (the selection is replaced); no tile is added"},
    {TOP, "With Select Tool on: Ctrl + left click",
     "adds the floor tile to the selection, or removes it when it was selected"},
    {TOP, "With Select Tool on: left click near a tile edge with walls",
     "selects the edge's wall stack (every band on it) on the side facing the pointer"},
    {TOP, "With Select Tool on: Ctrl + left click near a tile edge with walls",
     "adds the edge's wall stack to the selection, or removes it when all of it was selected"},
    {TOP, "With Select Tool on: left drag", "selects as Shift + left drag does"},
    {TOP, "With Select Tool on: left drag from an entity's marker",
     "moves the entity over the ground; Shift snaps it to tile centres; one undo step"},
    {TOP, "Left click while a pasted block is placed",
     "places the block at its outline, snapped to the grid"},
    {TOP, "Right button while a pasted block is placed", "cancels the paste"},

    {PREVIEW, "Left drag",
     "turns the camera (up and down pitch, left and right heading) in steps of 5 degrees"},
    {PREVIEW, "Ctrl + left drag", "raises or lowers the camera"},
    {PREVIEW, "Hold the right button",
     "flies forward; with Shift backward (speed from Preview > Move Speed)"},
    {PREVIEW, "Shift + left click",
     "selects the polygon under the pointer, or unselects it; a floor sets the editing height"},
    {PREVIEW, "Alt + left click",
     "eyedropper: the polygon's texture becomes the browser's current texture (the browser scrolls to it); "
     "the map does not change"},
    {PREVIEW, "Shift with a flying key", "flies twice as fast"},

    {BROWSER, "Left click", "chooses the texture (a click on the background chooses none)"},
    {BROWSER, "Double-click", "puts the texture on every selected polygon, once per polygon"},
    {BROWSER, "Shift + double-click", "spans one texture over the whole selection"},
    {BROWSER, "Hold the right button", "shows the texture enlarged, at its size on a PlayStation screen"},
    {BROWSER, "Scroll bar, mouse wheel", "scroll the thumbnails"},

    {TOOLBOX, "Up, Dn",
     "editing height up or down 64; with one floor tile selected its active edge follows; quick clicks on "
     "one edge are one undo step"},
    {TOOLBOX, "Height box, Enter or leaving it",
     "takes the typed height (a whole number from -32768 to 32767); Enter then presses Assign To Selected"},
    {TOOLBOX, "Contour widget click", "sets the editing height (top -8192, bottom 8192)"},
    {TOOLBOX, "Enter", "presses Assign To Selected: every selected floor tile takes the editing height"},
    {TOOLBOX, "Tab", "moves between the fields and buttons"},

    {LEVEL_CHECK, "Click or Return on a finding",
     "selects the polygons it concerns and centres the top view on them"},
    {LEVEL_CHECK, "Right click on a finding", "offers its quick fixes in a menu, as the buttons under the list do"},
};

// Computed from the array's size here, where its bound is known, so adding a row updates the
// count. Other files see only the extern declaration and cannot use sizeof on it. Both const
// objects get external linkage only because controls.h declares them extern before these
// definitions; without that, a namespace-scope const would be internal.
const int CONTROL_COUNT = sizeof CONTROLS / sizeof CONTROLS[0];
