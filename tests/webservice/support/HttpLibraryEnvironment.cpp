// The web-service test process sets up the HTTP library once around all its tests, as the program
// does around its whole run.
#include "webservice/upload/HttpLibraryScope.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class HttpLibraryEnvironment : public testing::Environment
{
public:
    void SetUp() override { scope = std::make_unique<web::HttpLibraryScope>(); }
    void TearDown() override { scope.reset(); }

private:
    std::unique_ptr<web::HttpLibraryScope> scope;
};

[[maybe_unused]] testing::Environment* const httpLibraryEnvironment =
    testing::AddGlobalTestEnvironment(new HttpLibraryEnvironment);
} // namespace
