// Opening and closing a plot output: the device's answers, a plot sent from the temporary
// directory, and a plot whose writing failed, which is reported and never sent.
#include "gx_test.h"

#include "ba_sta.h"
#include "gr_plt.h"
#include "io_dev.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class PlotOutput : public gxtest::Graphics {
protected:
    void SetUp() override
    {
        Graphics::SetUp();
        if (HasFatalFailure())
            return;
        plot = PLOTTER{};
        plot.language = LANG_HPGL2;
        plot.dim[2] = 10000;
        plot.dim[3] = 7000;
        plot.pas = 25;
        plot.nbpen = 4;
        snprintf(sstate[48], LONG_SSTATE, "%s", dir_.path().c_str());
        // Temporary names need a work directory.
        setenv("ZZCUR", "/tmp", 1);
        istate[IS_OUVERTURE_TRACEUR] = 16;
    }
    void TearDown() override
    {
        plot = PLOTTER{};
        unsetenv("ZZCUR");
        Graphics::TearDown();
    }
    std::vector<fs::path> fichiers()
    {
        std::vector<fs::path> f;
        for (const auto& e : fs::directory_iterator(dir_.path()))
            f.push_back(e.path());
        return f;
    }
    zvtest::TempDir dir_;
};

TEST_F(PlotOutput, DevicesAnswers)
{
    EXPECT_EQ(OpenPeriphe(1), -3);
    device_output = 0;
    EXPECT_EQ(OpenPeriphe(PERIPH_IMPRIMANTE), -1);
    // A plot to a file asks the chooser, which has chosen nothing.
    istate[IS_PORT_TRACEUR] = 2;
    EXPECT_EQ(OpenPeriphe(PERIPH_TRACEUR), -4);
    EXPECT_TRUE(fichiers().empty());
}

TEST_F(PlotOutput, APlotGoesFromTheTemporaryDirectory)
{
    istate[IS_PORT_TRACEUR] = 0;
    ASSERT_EQ(OpenPeriphe(PERIPH_TRACEUR), PERIPH_TRACEUR);
    plt_move(100, 100);
    plt_draw(2000, 1500);
    EXPECT_EQ(ClosePeriphe(PERIPH_TRACEUR), 0);
    const auto f = fichiers();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].filename().string(), plot.nfile);
    EXPECT_EQ(f[0].extension().string(), ".PL");
    EXPECT_NE(zvtest::read_file(f[0]).find("PD2000,1500"), std::string::npos);
}

TEST_F(PlotOutput, APlotNotWrittenWholeIsReportedAndNeverSent)
{
    istate[IS_PORT_TRACEUR] = 0;
    ASSERT_EQ(OpenPeriphe(PERIPH_TRACEUR), PERIPH_TRACEUR);
    // The disk is full from now on: the plot's last writes fail.
    signal(SIGXFSZ, SIG_IGN);
    rlimit avant{};
    getrlimit(RLIMIT_FSIZE, &avant);
    rlimit plein = avant;
    plein.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &plein);
    for (int i = 0; i < 2000; ++i)
        plt_draw(100 + i, 100 + 2 * i);
    testing::internal::CaptureStdout();
    const int r = ClosePeriphe(PERIPH_TRACEUR);
    testing::internal::GetCapturedStdout();
    setrlimit(RLIMIT_FSIZE, &avant);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(r, -1);
    EXPECT_TRUE(fichiers().empty());
}

}  // namespace
