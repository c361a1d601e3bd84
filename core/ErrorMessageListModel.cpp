/*
 * Holds one channel's error messages as a one-role list model for the status popup. show replaces
 * the whole list with one model reset, append adds rows with one insertion notice, clear resets
 * only when something is shown. Rows cannot be edited through the model.
 */
#include "core/ErrorMessageListModel.h"

ErrorMessageListModel::ErrorMessageListModel(QObject *parent)
    : ListModelFrame({{MessageRole, QByteArrayLiteral("message")}}, parent)
{
}

ErrorMessageListModel::~ErrorMessageListModel() = default;

int ErrorMessageListModel::count() const
{
    return m_messages.size();
}

QString ErrorMessageListModel::message(int position) const
{
    // value() gives an empty string for a position out of range.
    return m_messages.value(position);
}

QString ErrorMessageListModel::newest() const
{
    return m_messages.isEmpty() ? QString() : m_messages.constLast();
}

void ErrorMessageListModel::show(const QVector<QString> &messages)
{
    beginResetModel();
    m_messages = messages;
    endResetModel();
}

void ErrorMessageListModel::append(const QVector<QString> &messages)
{
    if (messages.isEmpty())
        return;
    // The new rows follow the shown ones: with 3 shown and 2 added, rows 3 to 4 are announced.
    beginInsertRows(QModelIndex(), m_messages.size(), m_messages.size() + messages.size() - 1);
    m_messages += messages;
    endInsertRows();
}

void ErrorMessageListModel::clear()
{
    // An empty list skips the reset, so views get no notice for nothing.
    if (m_messages.isEmpty())
        return;
    beginResetModel();
    m_messages.clear();
    endResetModel();
}

int ErrorMessageListModel::shownRowCount() const
{
    return m_messages.size();
}

QVariant ErrorMessageListModel::fieldData(int position, int role) const
{
    // at() expects a position below shownRowCount; other roles give an empty QVariant.
    return role == MessageRole ? QVariant(m_messages.at(position)) : QVariant();
}

void ErrorMessageListModel::storeField(int position, int role, const QVariant &value)
{
    // The messages are the device's: the list only shows them.
    Q_UNUSED(position)
    Q_UNUSED(role)
    Q_UNUSED(value)
}
