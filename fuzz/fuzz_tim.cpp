// fuzz_tim.cpp — libFuzzer harness: TIM bytes into the reader. An accepted image must
// fit its slot; a rejected one must not take a slot.
#include <cstdint>
#include <cstdlib>

#include "textures/texture_library.h"
#include "textures/tim_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetTextureDirectory("/fuzz/");
    TextureCount = 0;
    int id = LoadTimFromBytes(data, size, "/fuzz//fuzz.tim");
    if (id == -1) {
        if (TextureCount != 0) std::abort();
        return 0;
    }
    if (id != 0 || TextureCount != 1) std::abort();
    const TextureSlot& s = Textures[0];
    if (s.p.w < 0 || s.p.h < 0 || s.p.w > MAX_TEXTURE_SIDE || s.p.h > MAX_TEXTURE_SIDE) std::abort();
    return 0;
}
