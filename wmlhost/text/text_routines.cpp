/*
** text_routines.cpp: the text renderer's output routines, made from the one
** template every renderer shares (render/renderer_routines.h).
*/
#include "wmlhost/text/text_renderer.h"

#include "wmlhost/render/renderer_routines.h"

void TextRenderer::Install(VwSetSoRtnFn setSoRtn, VwSetUserFn setUser, ProcRecord* rec) {
    RendererRoutines<TextRenderer>::Install(this, setSoRtn, setUser, rec);
}
