import { Link } from 'react-router';
import { AppLogo } from '../ui/AppLogo';

/** What an address the application does not know shows: where the user is, and the way back. */
export function NotFoundPage() {
  return (
    <main className="not-found-page">
      <AppLogo />
      <h1>Page not found</h1>
      <p>This page does not exist in Mathloom.</p>
      <Link className="not-found-back" to="/">
        Back to Dashboard
      </Link>
    </main>
  );
}
