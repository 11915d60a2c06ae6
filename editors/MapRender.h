#pragma once
// Drawing a building plan into the editor's off-screen picture, and the
// feedback figure over it.

#include "editors/MapEditor.h"

#include <QColor>

class QImage;
class QPainter;

namespace quib {

inline constexpr QRgb MapEndColour = 0xC5FFC4;       // 12910533 as a Windows colour: light green
inline constexpr QRgb MapSelectionColour = 0xCDFCD6; // 14089421: the program's selection colour

// Draws the chosen plan (nothing but white without one) into `bitmap` as the
// editor's state shows it.
void RenderMap(QImage& bitmap, const Tmapa* plan, const MapEditor& editor);

// The feedback figure with an inverting pen.
void DrawMapFeedback(QPainter& painter, const MapFeedback& figure);

} // namespace quib
