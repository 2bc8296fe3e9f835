/*
** property_codes.h: the SOSetProperty groups and values the filter sends,
** as both renderers read them: the character styles (group 8), the
** paragraph alignment (group 12, its value the code) and the paragraph
** kind (group 88: 1170 preformatted, anything else ordinary text), and
** ours, asked for with WML_OPTION_WRAP_MODES: the paragraph's wrap mode.
*/
#ifndef WMLHOST_RENDER_PROPERTY_CODES_H
#define WMLHOST_RENDER_PROPERTY_CODES_H

#include <cstdint>

#include "host/routines.h"

enum : uint32_t {
    PROPERTY_CHARACTER = 8,
    CHAR_BOLD = 2,
    CHAR_ITALIC = 3,
    CHAR_UNDERLINE = 4,
    PROPERTY_ALIGNMENT = 12,
    PROPERTY_PARAGRAPH_KIND = 88,
    KIND_PREFORMATTED = 1170,
    PROPERTY_WRAP_MODE = WML_PROPERTY_WRAP_MODE,
};

#endif
