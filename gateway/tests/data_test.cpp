// The configuration, MIME types and sample application shipped with the gateway.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "confmime.h"
#include "gwtest.h"
#include "rvqm.h"

namespace {

std::string shipped(const std::string& rel) { return (zvtest::source_dir() / "gateway/data" / rel).string(); }

class GwShipped : public gwtest::Engine {};

TEST_F(GwShipped, SupervisorConfigurationAndMimeTypesLoad) {
    GateConfig sup{};
    ASSERT_EQ(configParamLoad(nullptr, shipped("conf/mdkadmin.cnf").c_str(), CONF_KIND_SUPERVISOR, CONF_DB_NONE, 1, &sup),
              0)
        << log();
    EXPECT_STREQ(sup.application, "mdkadmin");
    ASSERT_EQ(sup.application_nb, 1);
    EXPECT_STREQ(sup.applications[0].appli_name, "sample");
    EXPECT_STREQ(sup.applications[0].binary, "mdkgate");
    configParamFree(&sup);
    ASSERT_EQ(confMimeTypeLoad(nullptr, shipped("conf/mime.types").c_str(), nullptr), 0) << log();
    EXPECT_STREQ(confMimeTypeSearch("html"), "text/html");
    EXPECT_STREQ(confMimeTypeSearch("png"), "image/png");
    EXPECT_STREQ(confMimeTypeSearch("csv"), "text/csv");
    confMimeTypeFree();
}

TEST_F(GwShipped, SampleApplicationRendersItsPages) {
    configParamFree(&cfg_);
    ASSERT_EQ(configParamLoad(nullptr, shipped("conf/sample.cnf").c_str(), CONF_KIND_APPLICATION, CONF_DB_NONE, 1, &cfg_),
              0)
        << log();
    snprintf(cfg_.template_dir, sizeof cfg_.template_dir, "%s", shipped("tmpl").c_str());
    for (int i = 0; i < cfg_.variable_nb; ++i) setVar(cfg_.variables[i].name, cfg_.variables[i].value);
    std::string first = renderFile("sample/index.html");
    EXPECT_NE(first.find("<TITLE>Ravelquery sample</TITLE>"), std::string::npos) << first;
    EXPECT_NE(first.find("first visit"), std::string::npos);
    EXPECT_NE(first.find("<LI>red</LI>"), std::string::npos);
    EXPECT_NE(first.find("<LI>green</LI>"), std::string::npos);
    EXPECT_NE(first.find("<LI>colour 3</LI>"), std::string::npos);
    EXPECT_NE(first.find("    2  It counts your visits, lists &ltcolours&gt in a loop"), std::string::npos);
    EXPECT_NE(first.find("p_ctx="), std::string::npos);
    EXPECT_EQ(first.find("syntax error"), std::string::npos) << first;
    EXPECT_EQ(first.find("-----<BR>"), std::string::npos) << first;
    ctxtTempVarsDel(ctx_);
    for (int i = 0; i < cfg_.variable_nb; ++i) setVar(cfg_.variables[i].name, cfg_.variables[i].value);
    EXPECT_NE(renderFile("sample/index.html").find("visit number 2"), std::string::npos);
}

}  // namespace
