// edge_flags.h — which floor edges the views draw as outlines.
#pragma once

#include <cstdint>

// Recomputes edgeFlags of every floor polygon (1 outline, 0 smooth shared edge) and
// clears edgeFlagsDirty.
void RefreshEdgeFlags();

// Edge flag (1 step or border, 0 smooth) of edge k of floor polygon i, found by
// scanning every floor edge in table order.
uint8_t ClassifyFloorEdge(int32_t i, int k);

// The reference version: the same flags from plain scans over the tables in table
// order; RefreshEdgeFlags gives exactly the same through the hash indexes.
void RefreshEdgeFlagsLiteral();
