#pragma once
// The engine's own words (page count, viewer status, error texts) in the three
// languages of the system (platform/i18n/language.h). The host's language
// selects the active one; Portuguese, the designed language, until it does.
//
//   setActiveLanguage(Language::English);
//   pageOfText(activeLanguage(), 1, 3) == "Page 1 of 3"
#include "platform/i18n/language.h"

#include <QString>

#include <optional>

namespace veska::report {

using Language = i18n::Language;

// The hook the host session calls with its language parameter.
void setActiveLanguage(Language language);
Language activeLanguage();

enum class Text {
    PageOf,          // "Página %1 de %2"
    PageOnly,        // "Página %1", in a report that prints no page count
    Generating,      // viewer status while pages are laid out
    Cancelled,       // viewer status after the generation was stopped
    Failed,          // viewer status after the generation failed
    NoPages,         // viewer status before anything was generated
    NoPrinter,       // error: no printer is installed
    PrinterNotFound, // error: no printer of that name (%1 = printer)
    PrinterFailed,   // error: the printer could not be started (%1 = printer)
    PdfFailed,       // error: the PDF file could not be written (%1 = path)
    FileFailed,      // error: a file could not be written (%1 = path, %2 = why)
    NoPdfFileName,   // error: device "PDFFile" without a file name
    FieldNotFound,   // error: a component names a field the pipeline lacks (%1 = field)
    NoPrinterDevice, // error: device "Printer" in a program that installed no printer device
    NoRoomOnPage,    // error: page header and footer leave no room for the rest
    FindCaption,     // the viewer's find bar: the label before the text box
    FindNext,        // hint of the find bar's next button
    FindPrevious,    // hint of the find bar's previous button
    FindClose,       // hint of the find bar's close button
    FindHitOf,       // find status: hit %1 of %2
    FindNoHit,       // find status: no hit of "%1"
    FindSoFar,       // find status while generating: %1 = pages searched so far
    FindSearching,   // find status while generating: still searching for "%1"
    FindNoHitSoFar,  // find status while generating: no hit in the pages so far
    NotAFile,        // error: the target is a folder, a device or a pipe (%1 = path)
};

QString text(Language language, Text id);
inline QString text(Text id) {
    return text(activeLanguage(), id);
}

// "Página 3 de 12" / "Page 3 of 12"; with pageCount 0 (not known) "Página 3".
QString pageOfText(Language language, int page, int pageCount);
// "Página 3 de …": the page of a report whose last page is not laid out yet.
QString pageOfPendingText(Language language, int page);
// "…": a page count not known yet.
QString pageCountPending();

// The find status once the report is whole: "Ocorrência 2 de 15" / "Hit 2 of
// 15", "Nenhuma ocorrência de "x"" when there is none. While the report still
// generates (searchedPages set: the pages there are so far) it says that it is
// still searching, and counts in the pages so far:
//   "Procurando "x"..."                                        (no page yet)
//   "Procurando "x"... Ocorrência 2 de 15 nas 4 páginas geradas até agora"
//   "Procurando "x"... Nenhuma ocorrência nas 4 páginas geradas até agora"
QString findStatusText(Language language, const QString& pattern, int hit, int hitCount,
                       std::optional<int> searchedPages = std::nullopt);

} // namespace veska::report
