#include "batch/batch_messages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BatchMessages, ResultLines) {
    struct TCase {
        std::uint8_t Code;
        TResultKind Kind;
        std::wstring Text;
        std::wstring Line;
    };
    const TCase cases[] = {
        {10, ResultFailed, L"Access is denied.", L"!Failed! Source file error: Access is denied."},
        {11, ResultFailed, L"", L"!Failed! Destination file error"},
        {12, ResultFailed, L"Unable to create bitmap", L"!Failed! Export failed: Unable to create bitmap"},
        {5, ResultSkipped, L"", L"!Skipped! Source file isn't a photometric file."},
        {3, ResultSkipped, L"Unable to convert IES TypeA", L"!Skipped! Unable to convert IES TypeA"},
        {19, ResultWarning, L"", L"!Warning! LDT file format doesn't support absolute photometry (-1 lm)."},
        {0, ResultWarning, L"as it is", L"!Warning! as it is"},
        {1, ResultFailed, L"", L"!Failed! Register file associations"},
    };
    for (const TCase& test : cases) {
        Tbatchfile job;
        ReportResult(job, test.Code, test.Kind, test.Text);
        EXPECT_EQ(job.Outcome.Log, test.Line + L"\r");
        EXPECT_EQ(job.Outcome.ErrorCode, test.Code);
        const int counted[] = {0, job.Outcome.Skipped, job.Outcome.Failed, job.Outcome.Warnings};
        EXPECT_EQ(counted[test.Kind], 1) << test.Code;
        EXPECT_EQ(job.Outcome.Skipped + job.Outcome.Failed + job.Outcome.Warnings, 1);
    }
    EXPECT_EQ(BatchMessage(20), L"");
    EXPECT_EQ(BatchMessage(-1), L"");
}

TEST(BatchMessages, UsageLines) {
    EXPECT_EQ(UsageLine(RowExport), L"\r-export|-e <source file> <dest file>");
    EXPECT_EQ(UsageLine(RowFolder), L"\r-folder|-f <source mask> <dest mask> <bmp|png|jpg|ies|ldt>");
    EXPECT_EQ(UsageLine(RowRender), L"\r-render|-r");
    EXPECT_EQ(UsageLine(RowValue), L"\r-|-");
}

TEST(BatchMessages, OptionTexts) {
    Tbatchfile job;
    job.Source = L"C:\\a.ies";
    job.Destination = L"C:\\b.png";
    job.Format = FormatPng;
    job.OffsetX = 5;
    job.OffsetY = -7;
    job.MainColor = {3, 2, 1};
    job.ResponseWindow = 10;
    job.ResponseMessage = 2012;
    job.ResponseWParam = -1;
    EXPECT_EQ(DescribeOption(job, RowExport), L"<source file> = C:\\a.ies\r<dest file> = C:\\b.png\rExport to png");
    EXPECT_EQ(DescribeOption(job, RowFolder), L"<source mask> = C:\\a.ies\r<dest mask> = C:\\b.png\r<format> = png");
    EXPECT_EQ(DescribeOption(job, RowOffset), L"<X> = -5\r<Y> = 7");
    EXPECT_EQ(DescribeOption(job, RowMainColor), L"<red> = 1\r<green> = 2\r<blue> = 3");
    EXPECT_EQ(DescribeOption(job, RowResp), L"<hwnd> = 10\r<msg> = 2012\r<id> = 4294967295");
    EXPECT_EQ(DescribeOption(job, RowDim), L"<dimensions> = 300");
    EXPECT_EQ(DescribeOption(job, RowInfo), L"No additional info");
    EXPECT_EQ(DescribeOption(job, RowRender), L"");

    job.Options = 1u << RowRender | 1u << RowDim;
    DumpOptions(job);
    EXPECT_EQ(job.Outcome.Log, L"Active options and flags:\r\r-render\r\r-dim\r\t<dimensions> = 300\r\r\r");
}

} // namespace
