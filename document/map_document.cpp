// map_document.cpp — the process-wide document and its initial values.
#include "document/map_document.h"

#include <cstdlib>
#include <cstring>

MapDocument doc;

void ResetDocument() {
    std::memset(&doc, 0, sizeof doc);
    doc.formatVersion = 1;
    doc.zoom = 10.0;
    doc.previewY = PREVIEW_START_HEIGHT;
    doc.moveSpeed = 1.0f;
    doc.RenderMode = RENDER_TEXTURED;
}

namespace {
// Gives the document its initial values before main() runs.
struct DocumentInitialiser {
    DocumentInitialiser() { ResetDocument(); }
} documentInitialiser;
}  // namespace

uint8_t RandomColourComponent() { return static_cast<uint8_t>(128 + std::rand() % 127); }

void SeedRandom(unsigned seed) { std::srand(seed); }
