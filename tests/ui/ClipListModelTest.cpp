// Taking a new list of clips as row changes: the rows end as given and a view sees moves,
// inserts and removals it can follow, not a reset that loses its selection.
#include "ui/ClipListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QList<Clip> clipsOf(const QString &ids)
{
    QList<Clip> clips;
    for (const QChar id : ids) {
        Clip clip;
        clip.id = id;
        clip.text = u"text "_qs + id;
        clips.append(clip);
    }
    return clips;
}

QString idsOf(const ClipListModel &model)
{
    QString ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids += model.index(row).data(ClipListModel::ClipRole).value<Clip>().id;
    return ids;
}

} // namespace

// Guards against: row signals that do not match the rows (a view drawing the wrong clip or
// crashing), and a whole reset where one row moved (the selection and scroll place lost).
TEST(ClipListModelTest, aNewListArrivesAsTheRowChangesThatLeadThere)
{
    const struct {
        const char *name;
        QString before, after;
        bool reset;
    } cases[] = {
        {"one added at the top", u"abcdefgh"_qs, u"Xabcdefg"_qs, false},
        {"one moved to the top", u"abcdefgh"_qs, u"fabcdegh"_qs, false},
        {"one removed in the middle", u"abcdefgh"_qs, u"abcefghi"_qs, false},
        {"several removed and one added", u"abcdefgh"_qs, u"Xacegh"_qs, false},
        {"the same rows reversed", u"abcd"_qs, u"dcba"_qs, false},
        {"mostly other clips", u"abcdefgh"_qs, u"aXYZWVUT"_qs, true},
        {"emptied", u"abc"_qs, QString(), true},
        {"filled from empty", QString(), u"abc"_qs, true},
    };
    for (const auto &c : cases) {
        ClipListModel model(u"/nowhere"_qs);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setClips(clipsOf(c.before));
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setClips(clipsOf(c.after));
        EXPECT_EQ(idsOf(model), c.after) << c.name;
        EXPECT_EQ(reset.count(), c.reset ? 1 : 0) << c.name;
    }

    // A clip that changed in place (its title written) is told as changed data on its row.
    ClipListModel model(u"/nowhere"_qs);
    model.setClips(clipsOf(u"abc"_qs));
    QList<Clip> titled = clipsOf(u"abc"_qs);
    titled[1].title = u"Title"_qs;
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setClips(titled);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(model.clipAt(1).title, u"Title");
}
