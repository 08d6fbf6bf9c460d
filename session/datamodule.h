#pragma once
// TDataModule_Library: the library's one data module. It holds the database
// component every query names (Database1, database name "Data_Base"), the
// language dispatcher the translated windows follow, and the localizer that
// gives the grid and date controls their own texts. When Database1 connects by
// itself (no host handle), its after-connect handler prepares the session:
// the role, the language and format settings, and the company.
#include "platform/data/database.h"
#include "platform/i18n/languagedispatcher.h"
#include "platform/i18n/localizerfile.h"

#include <QObject>

namespace veska::session {

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* parent = nullptr);
    ~TDataModule_Library() override;

    i18n::LanguageDispatcher* siLangDispatcher_Main;
    data::Database* Database1;
    i18n::Localizer cxLocalizer;

    // The parameter list Database1 has before the host replaces it; the
    // server, login and password are filled from the installation settings
    // when Database1 connects by itself.
    static QStringList designTimeParams();

    void SetEmpresa(double codigo_empresa);

private:
    void DataModuleCreate();
    void Database1AfterConnect(data::Database& sender);
    void Database1BeforeConnect(data::Database& sender);
};

// The global reference, set while the module exists.
extern TDataModule_Library* DataModule_Library;

} // namespace veska::session
