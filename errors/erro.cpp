#include "errors/erro.h"

#include "errors/artwork.h"
#include "forms/formstyle.h"
#include "platform/app/application.h"
#include "platform/data/query.h"
#include "platform/error.h"
#include "platform/i18n/systemerrors.h"
#include "platform/report/language.h"
#include "reports/processarcontabilizacaoinconsistencia.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QTextDocument>

using veska::app::Application;
using veska::i18n::Failure;

TF_Erro* F_Erro = nullptr;

namespace {

// The ERP's online accounting puts this marker in the errors it raises.
const QString kAccountingMarker = QStringLiteral("CTB_ONLINE");
const QString kCrLf = QStringLiteral("\r\n");

QString errorText(const std::exception& e) {
    if (const auto* err = dynamic_cast<const veska::Error*>(&e))
        return err->message();
    return QString::fromUtf8(e.what());
}

// Line breaks of any kind (CR LF, CR, LF) as the memo keeps them: LF.
QString withLf(QString text) {
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// One statement on a temporary query on Data_Base, freed on every path.
void execute(const QStringList& parts) {
    veska::data::Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    // The parts are joined as they stand, without separators between them.
    q.setSql(parts.join(QString()));
    q.execSQL();
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setObjectName(QStringLiteral("F_Erro"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    setFont(veska::forms::formFont());
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    Image1->setHeading(windowTitle());

    QPalette navy = Memo1->palette();
    navy.setColor(QPalette::Base, Qt::white);
    navy.setColor(QPalette::Text, veska::errors::kTextNavy);
    Memo1->setPalette(navy);
    Memo1->setFont(veska::forms::formFont());
    // A message longer than the box scrolls; a short one shows no bar.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Memo1->document()->setDocumentMargin(2);

    SpeedButton1->setFont(veska::forms::formFontBold());
    SpeedButton1->setStyleSheet(QStringLiteral(
        "QPushButton { color: #000080; background: #FFFFFF; border: 1px solid #9DB3D8;"
        "  border-radius: 3px; }"
        "QPushButton:hover { background: #EAF1FB; border-color: #1B478F; }"
        "QPushButton:pressed { background: #D3E1F5; border-color: #1B478F; }"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(Copiarinformaestcnicas1);
    PopupMenu1->addAction(Fechar1);
    // Enter closes the dialog wherever the focus is; the main Enter key and
    // the keypad's both count, and the menu names the item's key "Enter".
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)});
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Fechar1);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->viewport()->mapToGlobal(at)); });

    connect(SpeedButton1, &QAbstractButton::clicked, this,
            Application::guarded(this, &TF_Erro::SpeedButton1Click, SpeedButton1));
    connect(Fechar1, &QAction::triggered, this,
            Application::guarded(this, &TF_Erro::SpeedButton1Click, Fechar1));
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            Application::guarded(this, &TF_Erro::Copiarinformaestcnicas1Click,
                                 Copiarinformaestcnicas1));
}

TF_Erro::~TF_Erro() {
    if (F_Erro == this)
        F_Erro = nullptr;
}

void TF_Erro::Translate(QObject*, const std::exception& E) {
    const QString message = errorText(E);
    if (message.contains(kAccountingMarker, Qt::CaseSensitive)) {
        try {
            listAccountingInconsistencies();
            return;
        } catch (const std::exception& failure) {
            // The list's own failure is the error to show, after the one it
            // was about.
            showTranslation(failure, message + QStringLiteral("\n\n") + errorText(failure));
            return;
        }
    }
    showTranslation(E, message);
}

void TF_Erro::showTranslation(const std::exception& E, const QString& technical) {
    const veska::i18n::Language language = veska::report::activeLanguage();
    const QString message = errorText(E);
    const Failure failure = veska::i18n::failureOf(E);
    sMensagemTecnica = technical;
    QString shown;
    try {
        veska::data::Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql(QStringLiteral("select veska.pkg_erro.mensagem_erro(:1) mensagem from dual"));
        q.paramByName(QStringLiteral("1")).setAsString(message);
        q.open();
        // A NULL answer reads as the empty text: an empty message.
        shown = q.fieldByName(QStringLiteral("mensagem")).asString();
        // The ERP gives back a text it has no rule for; a failure of the
        // database or the system is then worded by the table.
        if (failure != Failure::None && (shown == message || shown.trimmed().isEmpty()))
            shown = veska::i18n::failureMessage(failure, language);
    } catch (const std::exception& lookup) {
        // Nothing to ask for the wording (the connection was lost, the file
        // is damaged): the table's words, else a message that says so; both
        // errors stay in the technical text.
        const Failure lookupFailure = veska::i18n::failureOf(lookup);
        shown = failure != Failure::None ? veska::i18n::failureMessage(failure, language)
                : lookupFailure != Failure::None
                    ? veska::i18n::failureMessage(lookupFailure, language)
                    : veska::i18n::unwordedErrorMessage(language);
        sMensagemTecnica = technical + QStringLiteral("\n\n") + errorText(lookup);
    }
    // An error without a text of its own still says that something failed.
    if (shown.trimmed().isEmpty() && message.trimmed().isEmpty())
        shown = veska::i18n::textlessErrorMessage(language);
    Memo1->setPlainText(withLf(shown));
    // The modal result is not looked at: the error is handled once the
    // dialog closes, however it was closed.
    showModal();
}

void TF_Erro::listAccountingInconsistencies() {
    execute({QStringLiteral("BEGIN"),
             QStringLiteral("  VESKA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;"),
             QStringLiteral("END;")});
    std::exception_ptr failure;
    QPointer<TF_ProcessarContabilizacaoInconsistencia> form;
    try {
        form = Application::instance().createForm<TF_ProcessarContabilizacaoInconsistencia>();
        F_ProcessarContabilizacaoInconsistencia = form;
        form->Q_Inconsistencia->close();
        form->Q_Inconsistencia->open();
        // An empty list is no news: nothing shows at all.
        if (!form->Q_Inconsistencia->isEmpty())
            form->exec();
    } catch (...) {
        failure = std::current_exception();
    }
    // Released, not destroyed: the window goes once the events it may still
    // have queued are done.
    if (form)
        form->deleteLater();
    try {
        execute({QStringLiteral("BEGIN"),
                 QStringLiteral("  VESKA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"),
                 QStringLiteral("  DELETE VESKA_FIS.INCONSISTENCIA_CONTABILIZACAO;"),
                 QStringLiteral("END;")});
    } catch (...) {
        if (!failure)
            throw;
        // Both failed: the list's error first, the reset's after it.
        throw veska::Error(veska::app::errorMessage(failure) + QStringLiteral("\n\n") +
                           veska::app::errorMessage(std::current_exception()));
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TF_Erro::showModal() {
    veska::forms::centreOnScreen(this);
    Memo1->moveCursor(QTextCursor::Start);
    Memo1->setFocus(Qt::OtherFocusReason);
    exec();
}

void TF_Erro::SpeedButton1Click(QObject*) {
    done(QDialog::Accepted);
}

QString TF_Erro::memoText() const {
    // The raw text keeps every character as shown (the plain-text reading
    // would turn non-breaking spaces into spaces); its lines end in paragraph
    // separators.
    QString text = Memo1->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text.replace(u'\n', kCrLf);
}

QString TF_Erro::technicalInformation() const {
    return QStringLiteral("****** Mensagem Exibida ******") + kCrLf + memoText() + kCrLf + kCrLf +
           QStringLiteral("****** Mensagem Técnica ******") + kCrLf + sMensagemTecnica + kCrLf;
}

void TF_Erro::Copiarinformaestcnicas1Click(QObject*) {
    QGuiApplication::clipboard()->setText(technicalInformation());
}
