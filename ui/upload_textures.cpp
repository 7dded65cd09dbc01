// upload_textures.cpp — defines the library's textures in the current GL context,
// one GL texture object per slot.
#include "ui/upload_textures.h"

#include <QObject>
#include <QOpenGLContext>
#include <map>

#include "textures/texture_library.h"
#include "ui/gl_support.h"

namespace {
struct SlotNames {
    GLuint name[MAX_TEXTURES] = {}; // 0 = not generated yet
};
// One table per share group; dropped when the group goes away.
std::map<const QOpenGLContextGroup*, SlotNames> namesByGroup;

// The name table of the current context's share group, nullptr without a context.
SlotNames* CurrentNames() {
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context) return nullptr;
    QOpenGLContextGroup* group = context->shareGroup();
    auto found = namesByGroup.find(group);
    if (found != namesByGroup.end()) return &found->second;
    QObject::connect(group, &QObject::destroyed, [group] { namesByGroup.erase(group); });
    return &namesByGroup[group];
}
} // namespace

GLuint SlotTextureName(int texId) {
    if (texId < 0 || texId >= MAX_TEXTURES) return 0;
    SlotNames* names = CurrentNames();
    return names ? names->name[texId] : 0;
}

// Defines every filled slot as a GL texture in the context that is current, under
// the slot's own GL name. Nearest filtering, clamped, no mipmaps. A slot whose size
// does not fit its bitmap is left undefined rather than read past the bitmap.
void UploadTextures() {
    SlotNames* names = CurrentNames();
    if (!names) return;
    for (int i = 0; i < TextureCount && i < MAX_TEXTURES; ++i) {
        TextureSlot* tp = &Textures[i];
        if (tp->p.w <= 0 || tp->p.h <= 0 || tp->p.w > MAX_TEXTURE_SIDE || tp->p.h > MAX_TEXTURE_SIDE)
            continue;
        if (tp->TexId < 0 || tp->TexId >= MAX_TEXTURES) continue;
        GLuint& name = names->name[tp->TexId];
        if (name == 0) glGenTextures(1, &name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glBindTexture(GL_TEXTURE_2D, name);
        GL_CHECK(GL_SOURCE_TEXTURE, "glBindTexture (GL_TEXTURE_2D, tp->TexId)");
        glTexImage2D(GL_TEXTURE_2D, 0, 3, tp->p.w, tp->p.h, 0, GL_RGB, GL_UNSIGNED_BYTE, tp->bitmap);
        GL_CHECK(GL_SOURCE_TEXTURE, "glTexImage2D (GL_TEXTURE_2D, 0, 3, tp->p.w, tp->p.h , 0, GL_RGB, "
                                    "GL_UNSIGNED_BYTE, tp->bitmap);");
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
}
