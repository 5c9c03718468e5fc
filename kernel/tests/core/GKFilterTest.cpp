// Import and export filters: extension matching, dialog filter text and the import loop.
#include "kernel/core/GKFilter.h"
#include "kernel/core/GKFilterDescription.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/tests/core/GKSystemTestSupport.h"

#include <gtest/gtest.h>

namespace {
class SecondFails : public GKFilter
{
public:
    SecondFails() : GKFilter(nullptr, nullptr) {}
    bool importFromFile(const QString& fileName, GKLayer*, const GKPoint&) override
    {
        return !fileName.contains("second");
    }
    bool exportToFile(const QString& fileName) override
    {
        exported = fileName;
        return true;
    }
    using GKFilter::exportFile;
    using GKFilter::importFiles;
    QString exported;
};

class BaseFilter : public GKFilter
{
public:
    BaseFilter() : GKFilter(nullptr, nullptr) {}
    using GKFilter::exportFile;
    using GKFilter::importFiles;
};
}

TEST(GKFilterDescriptionTest, CanImportComparesTheCompleteSuffix)
{
    const GKFilterDescription shapes(nullptr, {"shp", "tar.gz"}, "Shapes");
    EXPECT_TRUE(shapes.canImport("/data/roads.SHP"));
    EXPECT_FALSE(shapes.canImport("/data/roads.shp.old"));
    EXPECT_TRUE(shapes.canImport("/data/archive.tar.gz"));
    EXPECT_FALSE(shapes.canImport("/data/archive.gz"));
    EXPECT_FALSE(shapes.canImport("/data/noext"));
    EXPECT_FALSE(GKFilterDescription().canImport("/data/roads.shp"));

    EXPECT_EQ(shapes.getDialogFilter(), "Shapes ( *.shp *.tar.gz );;");
    const GKFilterDescription copy = shapes;
    EXPECT_EQ(copy.getExtensions(), shapes.getExtensions());
    EXPECT_EQ(copy.getDescription(), "Shapes");
}

TEST(GKFilterTest, ImportLoopLogsEachFileAndRemembersTheLastFolder)
{
    GKSystem& system = GKSystem::getSystem();
    const int before = system.getLog().getEntries().size();
    SecondFails filter;
    EXPECT_FALSE(filter.importFiles({"/a/first.txt", "/b/second.txt", "/c/third.txt"}, nullptr, GKPoint()));
    const QVector<GKLogEntry*>& entries = system.getLog().getEntries();
    ASSERT_EQ(entries.size(), before + 3);
    EXPECT_EQ(entries[before]->getType(), GKLogEntry::eInfo);
    EXPECT_EQ(entries[before]->getText(), "File first.txt imported.");
    EXPECT_EQ(entries[before + 1]->getType(), GKLogEntry::eError);
    EXPECT_EQ(entries[before + 1]->getText(), "File second.txt not imported.");
    EXPECT_EQ(entries[before + 2]->getType(), GKLogEntry::eInfo);
    EXPECT_EQ(system.getLastUsedFolder(), "/c");

    // No file chosen: success, and the remembered folder stays.
    EXPECT_TRUE(filter.importFiles({}, nullptr, GKPoint()));
    EXPECT_EQ(system.getLastUsedFolder(), "/c");
}

TEST(GKFilterTest, ExportRemembersTheFileUnlessCancelled)
{
    GKSystem& system = GKSystem::getSystem();
    system.registerLastUsedFolder("/before");
    SecondFails filter;
    EXPECT_TRUE(filter.exportFile(QString()));
    EXPECT_EQ(system.getLastUsedFolder(), "/before");
    EXPECT_TRUE(filter.exportFile("/out/net.txt"));
    EXPECT_EQ(filter.exported, "/out/net.txt");
    EXPECT_EQ(system.getLastUsedFolder(), "/out");
}

TEST(GKFilterTest, BaseFilterImportsAndExportsNothing)
{
    BaseFilter filter;
    EXPECT_FALSE(filter.importFromFile("/a/x.txt", nullptr, GKPoint()));
    EXPECT_FALSE(filter.exportToFile("/a/x.txt"));
    EXPECT_FALSE(filter.importFiles({"/a/x.txt"}, nullptr, GKPoint()));
    EXPECT_FALSE(filter.exportFile("/a/x.txt"));
}
