#pragma once

#include <QIdentityProxyModel>

namespace kobrana::ui {

/// The folder dialog's file system model with its Type column and dates in Chinese, which Qt's
/// translations leave in English: Qt 6.4's Chinese texts lack the file type names, and the model
/// writes dates in the system locale whatever the language of the texts.
class ChineseFileColumns : public QIdentityProxyModel {
    Q_OBJECT

  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override;
};

}  // namespace kobrana::ui
