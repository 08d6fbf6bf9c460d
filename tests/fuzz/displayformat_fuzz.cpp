// The display-format parsers of report fields and of data fields: any format
// with any value gives some text, without a crash or a hang.
//
// Input: 8 bytes of a double, then the format text.
#include "platform/data/displayformat.h"
#include "platform/report/displayformat.h"
#include "tests/fuzz/fuzzinput.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8)
        return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    const QString format = veska::fuzz::text(data + 8, size - 8).left(256);
    static const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    static const veska::report::NumberSymbols symbols =
        veska::report::NumberSymbols::fromLocale(ptBR);
    const QDateTime when = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 120));
    veska::report::formatNumber(value, format, symbols);
    veska::report::formatDateTime(when, format, ptBR);
    veska::report::formatValue(value, format, ptBR);
    veska::data::formatNumber(format, value, ptBR);
    veska::data::formatDateTime(format, when);
    return 0;
}
