#pragma once
// A TextMeasurer with metrics a test can work out by hand: every character
// is 0.2 mm per point wide and a line is 0.4 mm per point high, so at 9 pt
// a character is 1.8 mm and a line 3.6 mm.

#include "platform/PageCanvas.h"

namespace quib::test {

class FixedMetrics : public TextMeasurer {
public:
    static constexpr double CharPerPoint = 0.2;
    static constexpr double LinePerPoint = 0.4;
    double TextWidth(const PrintFont& font, const QString& text) const override
    {
        return double(text.size()) * font.Size * CharPerPoint;
    }
    double TextHeight(const PrintFont& font) const override { return font.Size * LinePerPoint; }
};

// The operations of a kind in order.
inline QList<DrawOp> OpsOfKind(const QList<DrawOp>& ops, DrawOp::Kind kind)
{
    QList<DrawOp> out;
    for (const DrawOp& op : ops)
        if (op.Type == kind)
            out.append(op);
    return out;
}

// The texts written (text outs and text boxes), in order.
inline QStringList TextsOf(const QList<DrawOp>& ops)
{
    QStringList out;
    for (const DrawOp& op : ops)
        if (op.Type == DrawOp::Text || op.Type == DrawOp::TextBox)
            out.append(op.String);
    return out;
}

// The first text out with exactly this text, or nullptr.
inline const DrawOp* FindText(const QList<DrawOp>& ops, const QString& text)
{
    for (const DrawOp& op : ops)
        if ((op.Type == DrawOp::Text || op.Type == DrawOp::TextBox) && op.String == text)
            return &op;
    return nullptr;
}

} // namespace quib::test
