// document_test.cpp — initial values of the document.
#include <gtest/gtest.h>

#include "document/map_document.h"

// Resets the document and checks each starting value in turn: format 1, no floors, and wall bank 0
// active.
TEST(Document, InitialValues) {
    ResetDocument();
    EXPECT_EQ(doc.formatVersion, 1);
    EXPECT_EQ(doc.zoom, 10.0);
    EXPECT_EQ(doc.previewY, 50.0);
    EXPECT_EQ(doc.moveSpeed, 1.0f);
    EXPECT_EQ(doc.numFloors, 0);
    EXPECT_EQ(doc.activeWallBank, 0);
}
