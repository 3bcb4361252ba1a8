// Opening a file whose one expression is 64 MiB long costs about the file twice over (the bytes read
// and the text kept), measured with an address-space limit in a child process.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "TestFolder.h"
#include "document/KurvexDoc.h"
#include "platform/CollectingMessageSink.h"

namespace {

constexpr std::size_t EXPRESSION_BYTES = std::size_t{64} << 20;

// The process's address space now, from /proc/self/statm (pages).
[[maybe_unused]] std::size_t AddressSpaceBytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    if (statm == nullptr || std::fscanf(statm, "%lu", &pages) != 1) {
        pages = 0;
    }
    if (statm != nullptr) {
        std::fclose(statm);
    }
    return static_cast<std::size_t>(pages) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

TEST(DocumentMemory, OpeningA64MiBExpressionCostsAboutTwiceTheFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves address space that no limit can account for";
#else
    CTestFolder folder;
    const std::string path = (folder.Root() / "long.kvx").string();
    {
        CKurvexDoc doc;
        doc.OnNewDocument();
        CGraph graph;
        graph.m_strExpr.assign(EXPRESSION_BYTES, '-');
        graph.m_strExpr.back() = 'x';
        doc.m_graphs.SetAtGrow(0, std::move(graph));
        CCollectingMessageSink messages;
        ASSERT_TRUE(doc.OnSaveDocument(path, messages));
    }
    const pid_t child = fork();
    if (child == 0) {
        // The file once as read, once as the graph's text, and 32 MiB for everything else.
        const rlim_t limit = AddressSpaceBytes() + 2 * EXPRESSION_BYTES + (std::size_t{32} << 20);
        const rlimit bound{limit, limit};
        setrlimit(RLIMIT_AS, &bound);
        CKurvexDoc doc;
        CCollectingMessageSink messages;
        const bool bOpened = doc.OnOpenDocument(path, messages);
        _exit(bOpened && doc.m_graphs.ElementAt(0).m_strExpr.size() == EXPRESSION_BYTES ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the reader needed more than twice the file (or failed), status " << status;
#endif
}

}  // namespace
