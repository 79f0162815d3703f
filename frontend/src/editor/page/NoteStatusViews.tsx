// What the canvas area shows while the note loads, or when it could not be opened.

import { useNavigate } from 'react-router';

const BAR_WIDTHS = ['45%', '85%', '92%', '78%'];

export function LoadingSkeleton() {
  return (
    <main className="canvas-placeholder loading-skeleton" aria-busy="true">
      <div className="skeleton-card">
        {BAR_WIDTHS.map((width, index) => (
          <div key={width} className="skeleton-bar" style={{ width, height: index === 0 ? '1.4rem' : undefined }} />
        ))}
      </div>
    </main>
  );
}

export const LOAD_FAILED = 'Failed to load file';

export function LoadError({ message, onRetry }: { message: string; onRetry: () => void }) {
  const navigate = useNavigate();
  return (
    <main className="canvas-placeholder load-error">
      <div className="load-error-box" role="alert">
        <p className="load-error-message">⚠ {message || LOAD_FAILED}</p>
        <div className="load-error-actions">
          <button type="button" onClick={onRetry}>
            Retry
          </button>
          <button type="button" onClick={() => navigate('/')}>
            Back to Dashboard
          </button>
        </div>
      </div>
    </main>
  );
}
