/*
** html_routines.cpp: the page renderer's output routines, made from the one
** template every renderer shares (render/renderer_routines.h).
*/
#include "wmlhost/html/html_renderer.h"

#include "wmlhost/render/renderer_routines.h"

void HtmlRenderer::Install(VwSetSoRtnFn setSoRtn, VwSetUserFn setUser, ProcRecord* rec) {
    RendererRoutines<HtmlRenderer>::Install(this, setSoRtn, setUser, rec);
}
