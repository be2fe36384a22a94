#include "ledger_fixture.h"
#include "ledgerdb/reports/column_captions.h"
#include "ledgerdb/reports/query_folder.h"
#include "ledgerdb/reports/report_writer.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/shell.h"
#include "support/sqlite.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace ledgerdb::reports {
namespace {

class CustomQueries : public testing::Test {
protected:
    CustomQuery Query(std::vector<std::string> columns) const
    {
        CustomQuery query;
        query.name = "March";
        query.fixedDatabase = true;
        query.databasePath = database;
        query.joinIndex = 0;
        query.tableCaption = QueryJoins()[0].caption;
        for (const std::string& column : columns)
            query.selectedFields.push_back(Captions().Caption(column));
        return query;
    }

    std::vector<std::string> Column(const QueryRows& rows, std::size_t index = 0) const
    {
        std::vector<std::string> values;
        for (const auto& row : rows.rows)
            values.push_back(row.at(index));
        return values;
    }

    std::string database =
        test::MakeAccountingMonth(test::Scratch("4-2005.MDB").string(), 2005, 4, 30);
    Database reader = OpenForReading(database);
    PaperNames papers;
};

TEST_F(CustomQueries, FileReadsBackToTheSameQuery)
{
    CustomQuery query = Query({"SetAccounting.Key", "Company", "Comment"});
    query.name = "R&D <\"x\">";
    query.sortField = Captions().Caption("Company");
    query.compareField = Captions().Caption("Company");
    query.compareOperator = OperatorWord("<>");
    query.compareValue = "A&B";
    const std::string file = WriteQueryFile(query);
    EXPECT_THAT(file, testing::HasSubstr("<COMPARISON2>&lt;&gt;</COMPARISON2>"));
    EXPECT_THAT(file, testing::HasSubstr("<SELECT>SetAccounting.Key</SELECT>"));
    CustomQuery read;
    EXPECT_TRUE(ReadQueryFile(file, read));
    EXPECT_EQ(read, query);

    // Any XML reader takes the file, and finds the texts as they were named.
    test::WriteScratch("named.pqr", file);
    EXPECT_EQ(test::Shell("xmllint --xpath 'string(//QUERY_NAME)' named.pqr 2>&1"),
              query.name + "\n");
    // A file of an older station, written without escaping, reads as it did.
    CustomQuery old;
    EXPECT_TRUE(ReadQueryFile("<YZO_QUERY_HEADER>1\n<QUERY_NAME>R&D 5<6</QUERY_NAME>\n"
                              "<COMPARISON2><></COMPARISON2>\n</YZO_QUERY_HEADER>",
                              old));
    EXPECT_EQ(old.name, "R&D 5<6");
    EXPECT_EQ(old.compareOperator, OperatorWord("<>"));

    CustomQuery monthly;
    ReadQueryFile(platform::ReplaceAll(file, "<DB_STATIC>Yes", "<DB_STATIC>NO"), monthly);
    EXPECT_FALSE(monthly.fixedDatabase);
    EXPECT_EQ(monthly.databasePath, CurrentMonthDatabase());
}

TEST_F(CustomQueries, RowsEqualTheHandWrittenQuery)
{
    CustomQuery query = Query({"SetAccounting.Key", "Company"});
    query.sortField = Captions().Caption("SetAccounting.Key");
    query.compareField = Captions().Caption("Company");
    query.compareOperator = OperatorWord("=");
    query.compareValue = "R&D \"Big\" <Co>";
    const QueryRows rows = RunQuery(query, reader, papers);
    EXPECT_EQ(platform::Join(Column(rows), "\n"),
              test::Sql(database, "select Key from SetAccounting where Company = "
                                  "'R&D \"Big\" <Co>' order by Key"));
    EXPECT_EQ(rows.rows.at(0).at(1), "R&amp;D &quot;Big&quot; &lt;Co&gt;");

    // The offered name of a code filters on that code.
    const CriterionChoices types =
        LoadCriterionChoices(reader, 0, Captions().Caption("Type"), papers);
    EXPECT_THAT(types.operators, testing::ElementsAre(OperatorWord("="), OperatorWord("<>")));
    query.compareField = Captions().Caption("Type");
    query.compareValue = JobTypeText(2);
    EXPECT_THAT(types.values, testing::Contains(query.compareValue));
    EXPECT_EQ(platform::Join(Column(RunQuery(query, reader, papers)), "\n"),
              test::Sql(database, "select Key from SetAccounting where Type = 2 order by Key"));

    const CriterionChoices companies =
        LoadCriterionChoices(reader, 0, Captions().Caption("Company"), papers);
    EXPECT_THAT(companies.values, testing::Contains("R&D \"Big\" <Co>"));
}

TEST_F(CustomQueries, ABlankTextShowsEmptyAndAMissingOneAsNotAvailable)
{
    // Blanks are how the database keeps an empty text; a page cell shows nothing for them.
    test::Sql(database, "update SetAccounting set Company = case Key % 3 when 0 then ' ' "
                        "when 1 then null else 'R&D' end");
    CustomQuery query = Query({"SetAccounting.Key", "Company"});
    query.sortField = Captions().Caption("SetAccounting.Key");
    const QueryRows rows = RunQuery(query, reader, papers);
    ASSERT_GE(rows.rows.size(), 3U);
    for (const auto& row : rows.rows) {
        const int key = std::stoi(row.at(0));
        if (key % 3 == 0)
            EXPECT_EQ(row.at(1), "") << key;
        else if (key % 3 == 1)
            EXPECT_EQ(row.at(1), "N/A") << key;
        else
            EXPECT_EQ(row.at(1), "R&amp;D") << key;
    }
}

TEST_F(CustomQueries, RunOnlyColumnsOfTheirJoin)
{
    const std::string before = test::Shell("sha256sum 4-2005.MDB");
    CustomQuery query;
    ReadQueryFile("<YZO_QUERY_HEADER>1<QUERY_NAME>x</QUERY_NAME><DB_STATIC>Yes</DB_STATIC>"
                  "<TABLE>" +
                      QueryJoins()[0].caption +
                      "</TABLE>"
                      "<SELECT>Key FROM SetAccounting; DELETE FROM SetAccounting; --</SELECT>"
                      "</YZO_QUERY_HEADER>",
                  query);
    query.databasePath = database;
    EXPECT_THROW((void)RunQuery(query, reader, papers), platform::Error);
    query.selectedFields = {Captions().Caption("Company")};
    query.sortField = "Company\"; DROP TABLE SetAccounting; --";
    EXPECT_THROW((void)RunQuery(query, reader, papers), platform::Error);
    // A criterion value is a value, whatever SQL it spells.
    query.sortField.clear();
    query.compareField = Captions().Caption("Company");
    query.compareOperator = OperatorWord("=");
    query.compareValue = "x' OR '1'='1'; DELETE FROM SetAccounting; --";
    EXPECT_TRUE(RunQuery(query, reader, papers).rows.empty());
    EXPECT_EQ(test::Shell("sha256sum 4-2005.MDB"), before);
}

TEST_F(CustomQueries, FolderTouchesOnlyTheFilesItRead)
{
    const std::string folder = test::Scratch("Queries").string();
    test::WriteScratch("Queries/other.PQR", WriteQueryFile(Query({"Company"})));
    test::WriteScratch("outside.pqr", "keep");
    QueryFolder queries(folder);
    ASSERT_EQ(queries.Entries().size(), 1u);

    CustomQuery escaping = Query({"Company"});
    escaping.name = "../outside";
    const std::size_t added = queries.Add(escaping);
    EXPECT_EQ(platform::FolderOf(queries.Entries()[added].path), folder);
    EXPECT_EQ(test::Slurp(test::Scratch("outside.pqr")), "keep");

    // The same name twice: "March" and "March (1)"; a rename writes first, then deletes.
    queries.Add(Query({"Company"}));
    const std::size_t second = queries.Add(Query({"Company"}));
    EXPECT_EQ(queries.Entries()[second].query.name, "March (1)");
    CustomQuery renamed = queries.Entries()[second].query;
    renamed.name = "April";
    queries.Update(second, renamed);
    EXPECT_TRUE(platform::FileExists(folder + "/April.pqr"));
    EXPECT_FALSE(platform::FileExists(folder + "/March (1).pqr"));

    queries.Remove(0);
    EXPECT_FALSE(platform::FileExists(folder + "/other.PQR"));
    EXPECT_EQ(QueryFolder(folder).Entries().size(), queries.Entries().size());
    EXPECT_THROW(queries.Export(0, test::Scratch("missing/x.pqr").string()), platform::Error);
}

} // namespace
} // namespace ledgerdb::reports
