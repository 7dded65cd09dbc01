// lighting.h — vertex colours from the light-source entities.
#pragma once

#include <vector>

// Recomputes vertexColours (floor corners) and sideVertexColours (corners of the
// current walls) from every enabled light, in entity order; unlit is (1, 1, 1).
void ComputeVertexLighting();

// ComputeVertexLighting done by lighting every vertex from every enabled light, in
// entity order: the reference the culled lighting is checked against.
void ComputeVertexLightingLiteral();

// The enabled lights (entity indices, ascending) that change no vertex colour: no floor
// corner or wall corner lies within their reach by the test the lighting applies.
std::vector<int> LightsReachingNoVertex();
