// The 見積書 on paper: a true A4 page laid out from its texts, saved as
// PDF or handed to the print module. It composes no figure of its own.
#pragma once

#include <QRectF>
#include <QString>
#include <array>
#include <utility>
#include <vector>

class QPainter;
class QPaintDevice;

namespace pel {

struct TQuoteSheet {
    QString title;                               // "御見積書"
    std::vector<std::pair<QString, QString>> to; // the customer's side: 得意先, 件名, 納期 ...
    std::vector<std::pair<QString, QString>> from; // 見積番号, 日付, the shop, 担当者, 有効期限 ...
    QString totalCaption, total;                   // "御見積金額 (税込)", "¥58,410"
    std::vector<std::pair<QString, QString>> rows; // the breakdown, label and figure
    std::array<QString, 4> breaksHeader;
    std::vector<std::array<QString, 4>> breaks; // quantity, block, total, per piece
};

// Lays the sheet out in page (device pixels), at the device's resolution.
void PaintQuoteSheet(QPainter& painter, const QRectF& page, const TQuoteSheet& sheet);
// One A4 page; the file replaced safely, EInOutError when it cannot be.
void SaveQuotePdf(const TQuoteSheet& sheet, const QString& path);

} // namespace pel
