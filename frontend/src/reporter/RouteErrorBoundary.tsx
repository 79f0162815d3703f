// Wraps one route's screen: a screen that fails to draw is reported and
// replaced by a panel that offers a reload and the error's details.

import { Component, useState, type ErrorInfo, type ReactNode } from 'react';
import { RENDER_FAILURE_KIND } from './errorReporter';
import { reportError } from './hooks';
import './reporter.css';

interface Props {
  /** The route's feature: "dashboard", "editor", or "ui" when none. */
  feature: string;
  children: ReactNode;
}

interface State {
  error: Error | null;
}

export class RouteErrorBoundary extends Component<Props, State> {
  state: State = { error: null };

  static getDerivedStateFromError(error: unknown): State {
    return { error: error instanceof Error ? error : new Error(String(error ?? '')) };
  }

  componentDidCatch(error: Error, _info: ErrorInfo): void {
    reportError(error, { kind: RENDER_FAILURE_KIND, feature: this.props.feature || 'ui', phase: 'render' });
  }

  render(): ReactNode {
    return this.state.error ? <RenderFailurePanel error={this.state.error} /> : this.props.children;
  }
}

export function errorDetails(error: Error): string {
  return `${error.name || 'Error'}: ${error.message}\n\n${error.stack ?? ''}`;
}

async function copyText(text: string): Promise<void> {
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    // Without the clipboard interface, copy through a hidden text area.
    const area = document.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    area.style.position = 'fixed';
    area.style.opacity = '0';
    document.body.appendChild(area);
    area.select();
    document.execCommand('copy');
    area.remove();
  }
}

function RenderFailurePanel({ error }: { error: Error }) {
  const [copied, setCopied] = useState(false);
  return (
    <div className="render-failure" role="alert">
      <div className="render-failure-panel">
        <h2>Something went wrong</h2>
        <p>
          {error.message || 'Unknown error'}
          <br />
          Your notes are safe on disk. Reloading usually fixes this.
        </p>
        <div className="render-failure-actions">
          <button type="button" className="primary" onClick={() => window.location.reload()}>
            Reload
          </button>
          <button
            type="button"
            onClick={() => {
              void copyText(errorDetails(error)).then(() => setCopied(true));
            }}
          >
            {copied ? 'Copied' : 'Copy details'}
          </button>
        </div>
      </div>
    </div>
  );
}
