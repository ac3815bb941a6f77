// The PASS / WARN / FAIL verdict of a quality check and its reasons. Severities follow what AERMET
// will do with the converted files: anything that stops it, or silently changes values it uses,
// is FAIL; what a modeller should look at but that changes nothing written is WARN.
#pragma once

#include <vector>

#include "qa/reason.h"
#include "qa/summary.h"

namespace korvadelin::qa {

enum class Verdict { kPass, kWarn, kFail };

struct Assessment {
  Verdict verdict = Verdict::kPass;
  std::vector<Reason> reasons;  // FAIL reasons first, each kind in the order found
};

Assessment assess(const CheckResult& result);

// The reasons that the shape of one input gives, FAIL and WARN in the order found.
std::vector<Reason> shape_reasons(bool surface, const ShapeStats& shape);

const char* verdict_name(Verdict verdict);
const char* severity_name(Severity severity);

}  // namespace korvadelin::qa
