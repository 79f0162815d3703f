export { ErrorReporter, ALLOWED_CONTEXT_KEYS, RENDER_FAILURE_KIND, type ReportOptions, type ReportRecord } from './errorReporter';
export { errorReporter, installErrorHooks, reportError } from './hooks';
export { RouteErrorBoundary } from './RouteErrorBoundary';
export { scrubReportText } from './scrub';
