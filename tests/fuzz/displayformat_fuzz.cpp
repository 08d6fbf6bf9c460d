// The display formats of fields, grids and reports: any format with any value
// gives some text, without a crash or a hang.
//
// Input: 8 bytes of a double, then the format text.
#include "platform/data/displayformat.h"
#include "platform/data/field.h"
#include "tests/fuzz/fuzzinput.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8)
        return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    const QString format = veska::fuzz::text(data + 8, size - 8).left(256);
    static const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    static const veska::data::NumberSymbols symbols = veska::data::NumberSymbols::fromLocale(ptBR);
    const QDateTime when = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 120));
    veska::data::formatNumber(value, format, symbols);
    veska::data::formatDateTime(when, format, ptBR);
    veska::data::formatValue(value, format, ptBR);
    veska::data::displayText(value, format);
    veska::data::displayText(when, format);
    return 0;
}
