// The update banner: a floating panel at the lower left of every page while
// a newer release is on offer, and a short notice after an update took effect.

import { mainButton, otherButtons, visibleNotes } from './updateRules';
import { openInBrowser, useUpdateController, type UpdateController } from './useUpdateController';
import './updateBanner.css';

function CompletedNotice({ version, onDismiss }: { version: string; onDismiss: () => void }) {
  return (
    <div className="update-banner update-banner-completed" role="status">
      <div className="update-banner-text">
        <div className="update-banner-title">Mathloom was updated{version ? ` to ${version}` : ''}</div>
      </div>
      <div className="update-banner-actions">
        <button type="button" className="update-banner-btn update-banner-btn-ghost" onClick={onDismiss}>
          Dismiss
        </button>
      </div>
    </div>
  );
}

function MainAction({ c }: { c: UpdateController }) {
  const main = mainButton(c);
  switch (main.kind) {
    case 'restart':
      return (
        <button type="button" className="update-banner-btn update-banner-btn-primary" disabled={main.disabled} onClick={() => void c.apply()}>
          {main.label}
        </button>
      );
    case 'cancel':
      return (
        <button type="button" className="update-banner-btn" onClick={() => void c.cancel()}>
          Cancel
        </button>
      );
    case 'download':
      return (
        <button type="button" className="update-banner-btn update-banner-btn-primary" onClick={() => void c.download()}>
          Update now
        </button>
      );
    case 'open':
      return (
        <button type="button" className="update-banner-btn update-banner-btn-primary" onClick={() => openInBrowser(c.info?.downloadUrl)}>
          Download
        </button>
      );
  }
}

export function UpdateBanner() {
  const c = useUpdateController({ completed: true });
  if (!c.visible) {
    return c.completed !== null ? <CompletedNotice version={c.completed} onDismiss={c.dismissCompleted} /> : null;
  }
  const notes = visibleNotes(c.info);
  const others = otherButtons(c);
  const percent = c.progress?.percent ?? 0;
  return (
    <div className="update-banner" role="status">
      <div className="update-banner-text">
        <div className="update-banner-title">
          Mathloom {c.info?.latest} is available
          {c.info?.mandatory === true && <span className="update-banner-badge">Required</span>}
        </div>
        {notes.length > 0 && (
          <ul className="update-banner-notes">
            {notes.map((note, i) => (
              <li key={i}>{note}</li>
            ))}
          </ul>
        )}
        <div className="update-banner-sub">You are on {c.info?.current}.</div>
      </div>
      {c.downloading && (
        <div className="update-banner-progress">
          <div className="update-banner-progress-bar" role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={percent}>
            <div className="update-banner-progress-fill" style={{ width: `${percent}%` }} />
          </div>
          <span className="update-banner-percent">{percent}%</span>
        </div>
      )}
      {c.error && (
        <div className="update-banner-error">
          <span>{c.error.message}</span>
          {c.error.manualReinstall && (
            <button
              type="button"
              className="update-banner-btn update-banner-btn-ghost"
              onClick={() => openInBrowser(c.error?.downloadUrl || c.info?.downloadUrl)}
            >
              Open download page
            </button>
          )}
        </div>
      )}
      <div className="update-banner-actions">
        <MainAction c={c} />
        {others.recheck !== null && (
          <button
            type="button"
            className="update-banner-btn"
            disabled={c.checking}
            onClick={() => (c.error ? c.clearError() : void c.check())}
          >
            {others.recheck}
          </button>
        )}
        {others.later && (
          <>
            <button type="button" className="update-banner-btn update-banner-btn-ghost" onClick={c.later}>
              Later
            </button>
            <button type="button" className="update-banner-btn update-banner-btn-ghost" onClick={() => c.skip(c.info?.latest ?? '')}>
              Skip this version
            </button>
          </>
        )}
      </div>
    </div>
  );
}
