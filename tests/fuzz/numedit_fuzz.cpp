// The numeric edit: its text-to-value rule on any text, and its key filter
// on any sequence of typed characters over any starting text and caret.
//
// Input: decimals byte, caret byte, then start text NUL typed characters.
#include "controls/numbertext.h"
#include "controls/numedit.h"
#include "tests/fuzz/fuzzinput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <cmath>
#include <iterator>
#include <utility>

namespace {
// Both are made once and reused for each input, so a run must first set the decimals, text and
// caret itself.
QApplication* app = nullptr;
TNumEdit* edit = nullptr;
} // namespace

// libFuzzer calls this once before the inputs. The platform variable must be set before
// QApplication reads it, and the default locale before the edit is built.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    app = new QApplication(*argc, *argv);
    TNumEdit::setBeepHandler([] {});
    edit = new TNumEdit;
    edit->resize(400, 24);
    edit->show();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace veska::controls;
    if (size < 2)
        return 0;
    const QStringList in = veska::fuzz::pieces(data + 2, size - 2, 2);
    for (QChar separator : {QChar(u','), QChar(u'.')}) {
        const double v = valueFromText(in[0], separator);
        if (std::isnan(v))
            veska::fuzz::fail("a text reads as NaN", in[0]);
        for (int decimals : {0, 2, kMaxDecimals}) {
            const QString fixed = formatFixed(v, decimals, QString(separator));
            formatNumber(v, decimals, QString(separator), QStringLiteral("."));
            // Above this size neighbouring doubles lie more than a tenth apart, so decimals no
            // longer survive the round trip.
            if (std::isfinite(v) && std::fabs(v) < 1e15) {
                const double back = valueFromText(fixed, separator);
                // Allows half a unit of the last decimal plus a small relative error. With 2
                // decimals and v = 1000 that is 0.005000005 + 0.000001.
                if (std::fabs(back - v) >
                    std::pow(10.0, -decimals) / 2 * 1.000001 + 1e-9 * std::fabs(v))
                    veska::fuzz::fail("a written value reads back as another",
                                      in[0] + u'\n' + fixed);
            }
        }
    }

    edit->setDecimals(data[0] % 6);
    edit->setText(in[0].left(40));
    // The extra 1 permits a caret behind the last character and avoids a modulo by zero when the
    // text is empty.
    edit->setCursorPosition(data[1] % (edit->text().size() + 1));
    // Characters below 0x10 stand for the editing keys; the rest are typed.
    static const std::pair<int, Qt::KeyboardModifiers> editingKeys[] = {
        {Qt::Key_Backspace, Qt::NoModifier}, {Qt::Key_Delete, Qt::NoModifier},
        {Qt::Key_Left, Qt::NoModifier},      {Qt::Key_Right, Qt::NoModifier},
        {Qt::Key_Home, Qt::NoModifier},      {Qt::Key_End, Qt::NoModifier},
        {Qt::Key_A, Qt::ControlModifier},    {Qt::Key_Left, Qt::ShiftModifier},
        {Qt::Key_Right, Qt::ShiftModifier},  {Qt::Key_Z, Qt::ControlModifier},
    };
    for (QChar c : in[1].left(64)) {
        if (c.unicode() < 0x10) {
            // Sixteen codes share ten entries, so 0x0A wraps round to Backspace. NUL arrives here
            // too, as the last piece keeps its NULs.
            const auto& [key, modifiers] = editingKeys[c.unicode() % std::size(editingKeys)];
            QKeyEvent press(QEvent::KeyPress, key, modifiers);
            QApplication::sendEvent(edit, &press);
            continue;
        }
        // Key code 0, so only the event's text tells the edit what was typed.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
    const double value = edit->value();
    if (std::isnan(value))
        veska::fuzz::fail("the edit reads as NaN", edit->text());
    return 0;
}
