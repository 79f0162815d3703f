import { useWarning } from '../context/WarningChannel';

export function WarningBar() {
  const { warning, clearWarning } = useWarning();
  if (!warning) return null;
  return (
    <div className={`warning-bar ${warning.type}`} role="alert">
      <span className="warning-icon">{warning.type === 'info' ? 'ℹ️' : '⚠️'}</span>
      <span className="warning-message">{warning.message}</span>
      <button type="button" className="warning-close" aria-label="Dismiss warning" onClick={clearWarning}>
        ×
      </button>
    </div>
  );
}
