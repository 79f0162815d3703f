import { settingsStatusLine } from '../updates/updateRules';
import { openInBrowser, useUpdateController } from '../updates/useUpdateController';

/** "Updates" in the About section: the state of the last check and "Check", with a controller of its own. */
export function UpdatesRow() {
  const c = useUpdateController();
  const failed = !!c.info?.error;
  const check = async () => {
    const answer = await c.check();
    if (answer?.hasUpdate === true) openInBrowser(answer.downloadUrl);
  };
  return (
    <div className="settings-row">
      <div className="settings-row-text">
        <span className="settings-row-label">Updates</span>
        <span className={failed ? 'settings-row-line settings-sublabel settings-sublabel-error' : 'settings-row-line settings-sublabel'} data-testid="updates-line">
          {settingsStatusLine(c.info, c.checking)}
        </span>
        {failed && <span className="settings-row-line settings-sublabel settings-sublabel-error">{c.info?.error}</span>}
      </div>
      <button type="button" className="settings-button settings-secondary-btn" disabled={c.checking} onClick={() => void check()}>
        Check
      </button>
    </div>
  );
}
