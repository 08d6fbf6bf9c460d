/*
 * Keeps a table of texts per component and property of a form and writes the column of the active
 * language into the widgets. Adding a row applies it at once: the component is found by its object
 * name, its designed text is captured before anything is written, and only then is the translation
 * set. A change of language, direct or from the dispatcher, applies all rows again from that
 * captured design. A row whose first text differs from the design is left alone, and problems
 * reports it.
 */
#include "platform/i18n/translator.h"

#include "platform/i18n/languagedispatcher.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace veska::i18n {

namespace {

// These three names stand for different Qt getters and setters depending on the component. Any
// other name is taken as a property of the object itself.
const QString kCaption = QStringLiteral("Caption");
const QString kHint = QStringLiteral("Hint");
const QString kItems = QStringLiteral("Items");

// How a "Caption" reaches each kind of component. Nullopt means the component
// has nothing that reads as its caption.
std::optional<QString> readCaption(QObject* o, bool isForm) {
    auto* widget = qobject_cast<QWidget*>(o);
    // A form embedded in another widget is not a window, yet its caption is still the window
    // title; isForm covers that case. It also implies that widget is not null, since the form is a
    // QWidget.
    if (isForm || (widget && widget->isWindow()))
        return widget->windowTitle();
    if (auto* button = qobject_cast<QAbstractButton*>(o))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(o))
        return label->text();
    if (auto* box = qobject_cast<QGroupBox*>(o))
        return box->title();
    if (auto* menu = qobject_cast<QMenu*>(o))
        return menu->title();
    if (auto* action = qobject_cast<QAction*>(o))
        return action->text();
    // Nullopt is not the same as an empty caption: an empty one is captured as the design, while
    // nullopt leaves the row without a capture and so never written.
    return std::nullopt;
}

// Tests the kinds in the same order as readCaption. If the two differed, a text captured from one
// place would be written to another.
void writeCaption(QObject* o, bool isForm, const QString& text) {
    auto* widget = qobject_cast<QWidget*>(o);
    if (isForm || (widget && widget->isWindow()))
        widget->setWindowTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(o))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(o))
        label->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(o))
        box->setTitle(text);
    else if (auto* menu = qobject_cast<QMenu*>(o))
        menu->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(o))
        action->setText(text);
}

// Joins the entries with line breaks so that a whole list compares with one text of the table:
// "Open" and "Closed" become "Open\nClosed". A list without entries gives an empty string, not
// nullopt.
std::optional<QString> readItems(QObject* o) {
    QStringList items;
    if (auto* combo = qobject_cast<QComboBox*>(o)) {
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
    } else if (auto* list = qobject_cast<QListWidget*>(o)) {
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
    } else {
        return std::nullopt;
    }
    return items.join(u'\n');
}

// Items are renamed in place, so the current entry and any data attached to
// an entry survive the change of language.
void writeItems(QObject* o, const QString& text) {
    // The loops stop at the shorter side. Two lines for a list of three entries rename the first
    // two and leave the third as it is; surplus lines are dropped.
    const QStringList items = text.split(u'\n');
    if (auto* combo = qobject_cast<QComboBox*>(o)) {
        for (int i = 0; i < combo->count() && i < items.size(); ++i)
            combo->setItemText(i, items[i]);
    } else if (auto* list = qobject_cast<QListWidget*>(o)) {
        for (int i = 0; i < list->count() && i < items.size(); ++i)
            list->item(i)->setText(items[i]);
    }
}

std::optional<QString> readProperty(QObject* o, const QString& property, bool isForm) {
    if (property == kCaption)
        return readCaption(o, isForm);
    if (property == kHint) {
        if (auto* widget = qobject_cast<QWidget*>(o))
            return widget->toolTip();
        if (auto* action = qobject_cast<QAction*>(o))
            return action->toolTip();
        return std::nullopt;
    }
    if (property == kItems)
        return readItems(o);
    const QByteArray name = property.toUtf8();
    // The meta-object knows only declared properties, so those added at run time with setProperty
    // are looked up separately.
    if (o->metaObject()->indexOfProperty(name.constData()) < 0 &&
        !o->dynamicPropertyNames().contains(name))
        return std::nullopt;
    const QVariant value = o->property(name.constData());
    // Tested before the conversion to QString, which yields the text only of a list with exactly
    // one entry.
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(u'\n');
    if (!value.canConvert<QString>())
        return std::nullopt;
    return value.toString();
}

void writeProperty(QObject* o, const QString& property, bool isForm, const QString& text) {
    if (property == kCaption) {
        writeCaption(o, isForm, text);
    } else if (property == kHint) {
        if (auto* widget = qobject_cast<QWidget*>(o))
            widget->setToolTip(text);
        else if (auto* action = qobject_cast<QAction*>(o))
            action->setToolTip(text);
    } else if (property == kItems) {
        writeItems(o, text);
    } else {
        // The type is read again so that a string list gets a list back. The callers write only
        // after a successful capture, so setProperty does not create a new dynamic property by
        // accident.
        const QByteArray name = property.toUtf8();
        const QVariant current = o->property(name.constData());
        if (current.metaType().id() == QMetaType::QStringList)
            o->setProperty(name.constData(), text.split(u'\n'));
        else
            o->setProperty(name.constData(), text);
    }
}

} // namespace

// setDoNotTranslate replaces the list and does not extend it, so a caller who wants one more name
// starts from this one.
QStringList Translator::standardDoNotTranslate() {
    return {"Category",        "SecondaryShortCuts",
            "HelpKeyword",     "InitialDir",
            "ActivePage",      "ImeName",
            "DefaultExt",      "FileName",
            "FieldName",       "PickList",
            "DisplayFormat",   "EditMask",
            "KeyList",         "LookupDisplayFields",
            "DropDownSpecRow", "TableName",
            "DatabaseName",    "IndexName",
            "MasterFields",    "SQL",
            "DeleteSQL",       "UpdateSQL",
            "ModifySQL",       "KeyFields",
            "LookupKeyFields", "LookupResultField",
            "DataField",       "KeyField",
            "ListField"};
}

// The form becomes the QObject parent, so it deletes the translator along with itself.
Translator::Translator(QWidget* form)
    : QObject(form), m_form(form), m_languages(LanguageDispatcher::standardLanguages()),
      m_doNotTranslate(standardDoNotTranslate()) {}

Translator::~Translator() = default;

void Translator::setDoNotTranslate(const QStringList& properties) {
    m_doNotTranslate = properties;
    // Applies the rows again so that a property just allowed is translated at once.
    // languageChanged is emitted too, although the number stays the same.
    setLanguage(m_language);
}

bool Translator::isTranslatable(const QString& property) const {
    return !m_doNotTranslate.contains(property, Qt::CaseInsensitive);
}

void Translator::addTexts(std::initializer_list<TextEntry> entries) {
    for (const TextEntry& entry : entries)
        add(entry);
}

void Translator::addTexts(const QList<TextEntry>& entries) {
    for (const TextEntry& entry : entries)
        add(entry);
}

void Translator::add(const TextEntry& entry) {
    auto same = [&](const Row& row) {
        return row.entry.component == entry.component && row.entry.property == entry.property;
    };
    auto it = std::find_if(m_rows.begin(), m_rows.end(), same);
    if (it == m_rows.end()) {
        m_rows.push_back(Row{entry, nullptr, {}, false});
        // The old iterator was the end of the rows, and push_back may have moved them, so the new
        // row's position is taken afresh.
        it = m_rows.end() - 1;
    } else {
        // A replaced row must not take the old row's translation for the
        // designed text: put the design back first, then capture again.
        if (it->captured && it->target)
            writeProperty(it->target, entry.property, it->target == m_form.data(), it->designed);
        *it = Row{entry, nullptr, {}, false};
    }
    apply(*it);
}

QObject* Translator::resolve(const QString& component) const {
    if (!m_form)
        return nullptr;
    if (component.isEmpty() || component == m_form->objectName())
        return m_form;
    // Searches all descendants and gives one match, so a name used twice in the form reaches only
    // one of the two.
    return m_form->findChild<QObject*>(component);
}

void Translator::capture(Row& row) {
    // The design is read once, before the first write; read later, it would be a translation. A
    // row whose component was not found is tried again at each apply, so a widget created later is
    // picked up at the next change of language.
    if (row.captured && row.target)
        return;
    row.target = resolve(row.entry.component);
    row.captured = false;
    if (!row.target)
        return;
    const auto designed = readProperty(row.target, row.entry.property, row.target == m_form.data());
    if (!designed)
        return;
    row.designed = *designed;
    row.captured = true;
}

void Translator::apply(Row& row) {
    if (!isTranslatable(row.entry.property) || row.entry.texts.isEmpty())
        return;
    capture(row);
    if (!row.captured || row.designed != row.entry.texts.front())
        return;
    // Languages count from 1 and columns from 0. With two texts, language 2 takes column 1, while
    // language 3 asks for column 2, which does not exist, and so falls back to the design, as an
    // empty translation does.
    const int column = m_language - 1;
    QString text = column < row.entry.texts.size() ? row.entry.texts[column] : QString();
    if (text.isEmpty())
        text = row.designed;
    writeProperty(row.target, row.entry.property, row.target == m_form.data(), text);
}

void Translator::setDispatcher(LanguageDispatcher* dispatcher) {
    // Cuts the tie to the former dispatcher, so that its changes no longer arrive and setting the
    // same one twice does not connect it twice.
    if (m_dispatcher)
        disconnect(m_dispatcher, nullptr, this, nullptr);
    m_dispatcher = dispatcher;
    if (!dispatcher)
        return;
    connect(dispatcher, &LanguageDispatcher::activeLanguageChanged, this, &Translator::setLanguage);
    // The signal tells only of later changes, so the current language is fetched here.
    setLanguage(dispatcher->activeLanguage());
}

void Translator::setLanguage(int number) {
    // Zero and negative numbers become 1, which keeps the column index from going below zero.
    m_language = std::max(number, 1);
    for (Row& row : m_rows)
        apply(row);
    emit languageChanged(m_language);
}

// Answers from the table and not from the widget, so it works even for a row that was never
// captured. The component must be given as the row names it; an unknown pair gives an empty
// string.
QString Translator::text(const QString& component, const QString& property) const {
    for (const Row& row : m_rows) {
        if (row.entry.component != component || row.entry.property != property)
            continue;
        const int column = m_language - 1;
        const QString text = column < row.entry.texts.size() ? row.entry.texts[column] : QString();
        return text.isEmpty() && !row.entry.texts.isEmpty() ? row.entry.texts.front() : text;
    }
    return {};
}

QString Translator::dialogCaption(DialogCaption key) const {
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function.
    return i18n::dialogCaption(key, i18n::languageOf(m_language));
}

void Translator::translateMessageBox(QMessageBox& box) const {
    i18n::translateMessageBox(box, i18n::languageOf(m_language));
}

QStringList Translator::problems() const {
    QStringList found;
    for (const Row& row : m_rows) {
        const QString where = QStringLiteral("%1.%2").arg(
            row.entry.component.isEmpty() ? QStringLiteral("(form)") : row.entry.component,
            row.entry.property);
        // Looked up afresh, so the report reflects the form as it is now. Each row yields at most
        // one finding, the first that applies.
        QObject* target = resolve(row.entry.component);
        if (!isTranslatable(row.entry.property)) {
            found << where + QStringLiteral(": property is never translated");
        } else if (row.entry.texts.isEmpty()) {
            found << where + QStringLiteral(": no texts");
        } else if (!target) {
            found << where + QStringLiteral(": no component of that name");
        } else if (!readProperty(target, row.entry.property, target == m_form.data())) {
            found << where + QStringLiteral(": the component has no such property");
        } else if (row.captured && row.designed != row.entry.texts.front()) {
            found << where + QStringLiteral(": designed as \"%1\", the table expects \"%2\"")
                                 .arg(row.designed, row.entry.texts.front());
        }
    }
    return found;
}

} // namespace veska::i18n
