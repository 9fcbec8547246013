// The browser's cross-origin calls: only the origins the operator listed are
// answered with CORS headers, preflight included, and nothing else changes.
#include <gtest/gtest.h>

#include "server_fixture.h"

namespace {

constexpr const char* kPage = "http://127.0.0.1:8000";

class CorsTest : public ServerTest {
 protected:
  // The list holds a single origin, so any other scheme, host or port in these tests counts as
  // unlisted.
  void SetUp() override { StartServer({{"cors_origins", {kPage}}}); }

  // Asks what a browser asks before a GET that carries a token: the Authorization header is only
  // named here, no token is sent with it.
  httplib::Result Preflight(const std::string& origin) {
    return http->Options("/v1/me", {{"Origin", origin},
                                    {"Access-Control-Request-Method", "GET"},
                                    {"Access-Control-Request-Headers", "authorization"}});
  }
};

TEST_F(CorsTest, AListedOriginMayCallWithItsTokenAndSeesTheAnswers) {
  const httplib::Result preflight = Preflight(kPage);
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), kPage);
  // The request asks for "authorization" in lower case, so finding the capitalised name shows more
  // than an echo; a missing header reads as an empty string and fails here too.
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Authorization"),
            std::string::npos);
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Methods").find("POST"),
            std::string::npos);

  // No token is sent and one path is unknown, yet each answer must carry the header: without it a
  // browser hides even an error from the page.
  for (const char* path : {"/KovraVersion.json", "/v1/me", "/nowhere"}) {
    const httplib::Result answer = http->Get(path, {{"Origin", kPage}});
    ASSERT_TRUE(answer) << path;
    EXPECT_EQ(answer->get_header_value("Access-Control-Allow-Origin"), kPage) << path;
  }
}

TEST_F(CorsTest, AnyOtherOriginGetsNoCorsHeaders) {
  // One near miss by port, one by scheme, then the "null" browsers send for opaque origins, and an
  // empty value.
  for (const char* origin : {"http://127.0.0.1:8001", "https://127.0.0.1:8000", "null", ""}) {
    const httplib::Result preflight = Preflight(origin);
    ASSERT_TRUE(preflight) << origin;
    EXPECT_FALSE(preflight->has_header("Access-Control-Allow-Origin")) << origin;
    EXPECT_FALSE(preflight->has_header("Access-Control-Allow-Headers")) << origin;
    const httplib::Result answer = http->Get("/KovraVersion.json", {{"Origin", origin}});
    ASSERT_TRUE(answer) << origin;
    EXPECT_FALSE(answer->has_header("Access-Control-Allow-Origin")) << origin;
  }
}

}  // namespace
