import { SendDiagnostics } from '../bridge/operations';
import type { DiagnosticsResult } from '../bridge/types';

export type DiagnosticsState =
  | { status: 'idle' }
  | { status: 'sending' }
  | { status: 'done'; answer: DiagnosticsResult }
  | { status: 'error' };

export function diagnosticsLine(state: DiagnosticsState): string {
  switch (state.status) {
    case 'idle':
      return 'Uploads your local log so we can debug a specific issue.';
    case 'sending':
      return 'Uploading\u2026';
    case 'error':
      return 'Something went wrong. Try again later.';
    case 'done':
      return state.answer.uploaded
        ? `Sent. Reference: ${state.answer.reportId}`
        : `Saved locally (${state.answer.reason || 'upload failed'}) \u2014 reference: ${state.answer.reportId}`;
  }
}

/**
 * "Send diagnostics". Its state belongs to the window's owner, so that it
 * survives closing and reopening the window.
 */
export function DiagnosticsRow({ state, onChange }: { state: DiagnosticsState; onChange: (next: DiagnosticsState) => void }) {
  const send = async () => {
    onChange({ status: 'sending' });
    try {
      const answer = await SendDiagnostics();
      onChange(answer?.success === true ? { status: 'done', answer } : { status: 'error' });
    } catch {
      onChange({ status: 'error' });
    }
  };
  return (
    <div className="settings-row">
      <div className="settings-row-text">
        <span className="settings-row-label">Send diagnostics</span>
        <span className="settings-row-line" data-testid="diagnostics-line">
          {diagnosticsLine(state)}
        </span>
      </div>
      <button type="button" className="settings-button" disabled={state.status === 'sending'} onClick={() => void send()}>
        {state.status === 'done' ? 'Send again' : 'Send'}
      </button>
    </div>
  );
}
