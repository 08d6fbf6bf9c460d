#pragma once
// The toolbar glyphs of the form windows, by name. They are drawn by the
// library's one glyph painter (controls/paintedicon.h); the form framework
// only asks for them:
//
//   B_Imprime->setGlyph(veska::forms::Glyph::Imprime);
//   button->setIcon(veska::forms::glyphIcon(veska::forms::Glyph::Localiza));
#include "controls/paintedicon.h"

namespace veska::forms {

using controls::Glyph;
using controls::glyphIcon;
using controls::paintGlyph;

} // namespace veska::forms
