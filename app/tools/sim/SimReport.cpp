#include "app/tools/sim/SimReport.hpp"

namespace zt::sim {

// Placeholder until the report lands on this branch: it reports that nothing was written.
bool WriteSimReport(const std::filesystem::path&, std::ostream&, std::string* error) {
    if (error) *error = "the report is not part of this build yet";
    return false;
}

}  // namespace zt::sim
