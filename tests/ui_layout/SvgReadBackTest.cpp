// The SVG of pelminar-calc read back with Qt's XML reader, as another
// program would read it.
#include <QProcess>
#include <QRectF>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

const char* const kWorkedExample = "[Ssize]\r\n1=788\r\n2=765\r\n3=636\r\n4=625\r\n"
                                   "[Lsize]\r\n1=1091\r\n2=1085\r\n3=939\r\n4=880\r\n"
                                   "[KuwaeF]\r\n1=12\r\n2=12\r\n3=12\r\n4=12\r\n"
                                   "[KuwaeB]\r\n1=5\r\n2=5\r\n3=5\r\n4=5\r\n"
                                   "[KuwaeHen]\r\n1=1\r\n2=1\r\n3=1\r\n4=1\r\n"
                                   "[Other]\r\ntonbo=3\r\ntooshi=3000\r\n";

TEST(SvgReadBack, ClassesCountsAndSizesInMillimetres)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath("Pelminar.ini");
    std::ofstream(ini.toStdString(), std::ios::binary) << kWorkedExample;

    QProcess calc;
    calc.start(PEL_CALC_EXE, {"--settings", ini, "--block", "1", "--svg", "-", "210", "297", "3000"});
    ASSERT_TRUE(calc.waitForFinished(30000));
    ASSERT_EQ(calc.exitCode(), 0) << calc.readAllStandardError().toStdString();

    const QByteArray svg = calc.readAllStandardOutput();
    ASSERT_FALSE(svg.isEmpty()) << calc.readAllStandardError().toStdString();
    QXmlStreamReader xml(svg);
    std::map<QString, int> classes;
    QString width, height, viewBox, title;
    // Pieces in the SVG's own frame (y down): the first one sits on the
    // gripper side, at the bottom of the usable rectangle.
    std::vector<QRectF> pieces;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attrs = xml.attributes();
        if (xml.name() == QLatin1String("svg")) {
            width = attrs.value("width").toString();
            height = attrs.value("height").toString();
            viewBox = attrs.value("viewBox").toString();
        } else if (xml.name() == QLatin1String("title")) {
            title = xml.readElementText();
        } else if (xml.name() == QLatin1String("rect")) {
            const QString cls = attrs.value("class").toString();
            if (!cls.isEmpty()) // the hatch pattern's backing has none
                ++classes[cls];
            if (cls == "piece")
                pieces.push_back(QRectF(attrs.value("x").toDouble(), attrs.value("y").toDouble(),
                                        attrs.value("width").toDouble(), attrs.value("height").toDouble()));
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber() << "\n"
                                 << svg.toStdString();
    // The page holds the cut at true scale and the texts around it: the
    // viewBox runs from before the cut's corner past its far edges, one unit
    // a millimetre.
    const QStringList box = viewBox.split(' ');
    ASSERT_EQ(box.size(), 4) << viewBox.toStdString();
    EXPECT_LT(box[0].toDouble(), 0);
    EXPECT_LT(box[1].toDouble(), 0);
    EXPECT_GT(box[0].toDouble() + box[2].toDouble(), 1091);
    EXPECT_GT(box[1].toDouble() + box[3].toDouble(), 788);
    EXPECT_EQ(width, box[2] + "mm");
    EXPECT_EQ(height, box[3] + "mm");
    EXPECT_EQ(title, QString::fromUtf8("4/6判 全判"));
    const std::map<QString, int> expected = {{"cut", 1},  {"gripper", 1}, {"tail", 1},
                                             {"trim", 4}, {"usable", 1},  {"piece", 10}};
    EXPECT_EQ(classes, expected);
    ASSERT_EQ(pieces.size(), 10u);
    // Usable rectangle from x 3, bottom at 788 - 15; pieces 210 x 297, gap 3.
    EXPECT_EQ(pieces.front(), QRectF(3, 788 - 15 - 297, 210, 297));
    EXPECT_EQ(pieces.back(), QRectF(3 + 4 * 213, 788 - 15 - 300 - 297, 210, 297));
}

} // namespace
