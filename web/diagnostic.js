// A diagnostic of the server as the page holds it. A note (a value the
// loader drops: severity Information with the Unnecessary tag) is kept apart
// from the errors and warnings: shown faded, listed on its own.

// Severity as the protocol numbers it.
const severities = { 1: 'error', 2: 'warning', 3: 'info', 4: 'hint' };
const information = 3;
const unnecessary = 1;

// item: a protocol diagnostic. Its range stays as the server gave it (the
// editor places it in its text).
export function findingOf(item) {
  const severity = item.severity || 1;
  return {
    severity: severities[severity] || 'error',
    note: severity === information && Array.isArray(item.tags) && item.tags.includes(unnecessary),
    message: item.message,
    hint: item.relatedInformation && item.relatedInformation.length > 0 ? item.relatedInformation[0].message : '',
    code: item.code || '',
    range: item.range,
  };
}

// The findings the page lists: errors and warnings, then the notes.
export function partition(list) {
  return {
    findings: list.filter((d) => d.severity === 'error' || d.severity === 'warning'),
    notes: list.filter((d) => d.note),
  };
}
