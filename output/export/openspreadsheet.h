#pragma once
// Showing an exported spreadsheet to the user, in two attempts: the
// spreadsheet application (on this platform: the desktop's default
// application for the file), then the office suite (LibreOffice opening the
// file's URL); when both fail, a warning. The automation objects used stay
// on the form (ExcelApp, OpenOffice, OpenDesktop, DocOpenOffice) until it
// is destroyed.
//
//   abrir_planilha(form, "/tmp/rel.xlsx");     // never throws
#include <QString>

class TF_Print_Form5;

namespace veska::exporting {

void abrir_planilha(TF_Print_Form5& form, const QString& arquivo);
// The two attempts; each throws when it fails.
void abrir_excel(TF_Print_Form5& form, const QString& arquivo);
void abrir_openoffice(TF_Print_Form5& form, const QString& arquivo);

// The URL under which the office suite opens `path`: "file:///" and the
// path with every backslash turned into a slash; a path relative to the
// working folder is made absolute first, and characters that would change
// what the URL names (spaces, '#', '?', '%') are percent-encoded.
//   "C:\temp\rel.xlsx" → "file:///C:/temp/rel.xlsx"
//   "/tmp/a b.xlsx"    → "file:///tmp/a%20b.xlsx"
QString officeFileUrl(const QString& path);

} // namespace veska::exporting
