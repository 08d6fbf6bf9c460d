// The localizer file reader: any bytes are read or refused with a message,
// never half; a file that reads has its selected language within the list.
#include "platform/i18n/localizerfile.h"
#include "tests/fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace veska::i18n;
    const LocalizerFile f =
        parseLocalizer(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (f.ok()) {
        if (!f.languages.isEmpty() && !f.selectedLanguage())
            veska::fuzz::fail("a file read without a language selected", f.error);
    } else if (!f.languages.isEmpty() || f.selectedLanguage()) {
        veska::fuzz::fail("a refused file left languages behind", f.error);
    }
    return 0;
}
