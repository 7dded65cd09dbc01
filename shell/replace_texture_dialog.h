// replace_texture_dialog.h — the small dialog of Texture > Replace Texture Everywhere…:
// the library's names to choose the new texture from.
#pragma once

#include <string>

// Asks which library texture replaces `from` everywhere. Returns the chosen slot, or -1
// when the user cancelled.
int ChooseReplacementTexture(const std::string& from);
