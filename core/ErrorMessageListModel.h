#pragma once

#include "core/ListModelFrame.h"

#include <QString>
#include <QVector>

// The error messages of one channel as the status popup lists them, one row each, oldest
// first. The popup's view lays out only the rows it shows, so a channel with days of
// messages costs no more to show than one with a few, and a new message costs one row.
class ErrorMessageListModel : public ListModelFrame
{
    Q_OBJECT
public:
    enum Role { MessageRole = 257 };

    explicit ErrorMessageListModel(QObject *parent = nullptr);
    ~ErrorMessageListModel() override;

    int count() const;
    QString message(int position) const;
    // The last message, empty when none.
    QString newest() const;

    // Shows these messages instead of the present ones, as one reset: the list holds the
    // texts shared, not copied.
    void show(const QVector<QString> &messages);
    // Adds the messages after the shown ones, as one insertion.
    void append(const QVector<QString> &messages);
    void clear();

private:
    int shownRowCount() const override;
    QVariant fieldData(int position, int role) const override;
    void storeField(int position, int role, const QVariant &value) override;

    QVector<QString> m_messages;
};
