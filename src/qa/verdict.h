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

// `assessment` without the reasons about the converter's own assembly of soundings, its verdict
// taken again from the reasons that stay: the judgement for a program that writes its own
// soundings from the same records. `left_aside` receives the reasons taken out.
Assessment without_converter_assembly(Assessment assessment, std::vector<Reason>& left_aside);

// The reasons that the shape of one input gives, FAIL and WARN in the order found.
std::vector<Reason> shape_reasons(bool surface, const ShapeStats& shape);

const char* verdict_name(Verdict verdict);
const char* severity_name(Severity severity);

}  // namespace korvadelin::qa
